/*
 * Maps a difficulty to its concrete profile, whose constructor has already set the evaluator that
 * GetEvaluator hands out.
 */
#include "ai/profile.h"

#include <stdexcept>

#include "ai/profile_easy.h"
#include "ai/profile_hard.h"
#include "ai/profile_med.h"

namespace quorvane {

Evaluator& Profile::GetEvaluator() const {
    // Also true after SetEvaluator was given null, which would otherwise be dereferenced below.
    if (!evaluator_) {
        throw std::logic_error("Profile has no evaluator");
    }
    return *evaluator_;
}

std::unique_ptr<Profile> Profile::Instance(Difficulty difficulty, Engine& engine) {
    switch (difficulty) {
        case Difficulty::DIFFICULTY_MEDIUM:
            return std::make_unique<ProfileMed>(engine);
        case Difficulty::DIFFICULTY_EASY:
            return std::make_unique<ProfileEasy>(engine);
        default:
            return std::make_unique<ProfileHard>(engine);
    }
}

}  // namespace quorvane
