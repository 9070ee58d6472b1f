#pragma once
// A difficulty level: search depth, table size and the evaluator the search scores with.
// A profile owns its evaluator; the engine handed to Instance must outlive both.

#include <memory>

#include "ai/difficulty.h"
#include "ai/evaluator.h"

namespace quorvane {

class Engine;

class Profile {
  public:
    using Difficulty = quorvane::Difficulty;

    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Easy and medium give their own profile; any other value gives the hard one. The profile
    // comes with the evaluator of Evaluator::Instance for its difficulty.
    [[nodiscard]] static std::unique_ptr<Profile> Instance(Difficulty difficulty, Engine& engine);

    // Throws std::logic_error while no evaluator is set.
    [[nodiscard]] virtual Evaluator& GetEvaluator() const;
    virtual void SetEvaluator(std::unique_ptr<Evaluator> evaluator) {
        evaluator_ = std::move(evaluator);
    }
    [[nodiscard]] virtual int Depth() const = 0;
    [[nodiscard]] virtual Difficulty Difficulty_() const = 0;
    [[nodiscard]] virtual int CacheCapacity() const = 0;

  protected:
    // Builds the evaluator for the subclass's difficulty: call from the subclass constructor.
    explicit Profile(Engine& engine) : engine_(engine) {}
    void BuildEvaluator() { SetEvaluator(Evaluator::Instance(Difficulty_(), engine_)); }

  private:
    Engine& engine_;
    std::unique_ptr<Evaluator> evaluator_;
};

}  // namespace quorvane
