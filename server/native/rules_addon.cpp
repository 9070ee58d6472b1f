// The Node binding of the referee: `new Referee()` starts a game; play(text) answers
// {ok:false, reason} or {ok:true, over} (with result and reason once over); turn() is "white",
// "black" or null; moves() the played moves; legalMoves() the side to move's; undo() takes the
// last move back. Arguments of the wrong type throw a TypeError; nothing aborts the process.

#include <napi.h>

#include <string>
#include <vector>

#include "referee.h"

namespace {

using quorvane::Referee;

// Builds a new array on each call, so a script that changes it does not touch the game.
Napi::Array ToArray(Napi::Env env, const std::vector<std::string>& texts) {
    Napi::Array array = Napi::Array::New(env, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        array.Set(static_cast<uint32_t>(i), Napi::String::New(env, texts[i]));
    }
    return array;
}

// Call it only for a real refusal: NONE would fall into the default and read as an illegal move.
const char* RefusalText(Referee::Refusal refusal) {
    switch (refusal) {
        case Referee::Refusal::MALFORMED:
            return "malformed move";
        case Referee::Refusal::GAME_OVER:
            return "game is over";
        default:
            return "illegal move";
    }
}

// Each script object holds its own referee, so games do not share state, and the game lives as
// long as its wrapper. The methods only check arguments and convert answers.
class RefereeObject : public Napi::ObjectWrap<RefereeObject> {
  public:
    static Napi::Function Define(Napi::Env env) {
        return DefineClass(env, "Referee",
                           {InstanceMethod<&RefereeObject::Play>("play"),
                            InstanceMethod<&RefereeObject::Undo>("undo"),
                            InstanceMethod<&RefereeObject::Turn>("turn"),
                            InstanceMethod<&RefereeObject::Moves>("moves"),
                            InstanceMethod<&RefereeObject::LegalMoves>("legalMoves")});
    }

    explicit RefereeObject(const Napi::CallbackInfo& info) : Napi::ObjectWrap<RefereeObject>(info) {}

  private:
    Napi::Value Play(const Napi::CallbackInfo& info) {
        Napi::Env env = info.Env();
        // No conversion is attempted: play(42) throws, while a string that is no move, such as
        // "e2", is an ordinary answer with ok false. Further arguments are ignored.
        if (info.Length() < 1 || !info[0].IsString()) {
            throw Napi::TypeError::New(env, "play expects a move text such as \"e2e4\"");
        }
        Napi::Object answer = Napi::Object::New(env);
        // Play takes a view; the temporary string behind it lives until the end of this statement,
        // which is long enough because the result is a plain enum.
        const Referee::Refusal refusal = referee_.Play(info[0].As<Napi::String>().Utf8Value());
        answer.Set("ok", refusal == Referee::Refusal::NONE);
        if (refusal != Referee::Refusal::NONE) {
            // "reason" has two meanings: with ok false it says why the move was refused, with over
            // true it says how the game ended. play("e2") gives {ok: false, reason: "malformed
            // move"}; play("e2e4") at the start gives {ok: true, over: false}.
            answer.Set("reason", RefusalText(refusal));
            return answer;
        }
        answer.Set("over", referee_.IsOver());
        if (referee_.IsOver()) {
            const Referee::Verdict verdict = referee_.GetVerdict();
            // Copied into strings because the verdict holds views, which carry no promise of a
            // terminating zero.
            answer.Set("result", std::string(verdict.result));
            answer.Set("reason", std::string(verdict.reason));
        }
        return answer;
    }

    Napi::Value Undo(const Napi::CallbackInfo& info) {
        // With no move to take back this answers false and does not throw.
        return Napi::Boolean::New(info.Env(), referee_.Undo());
    }

    Napi::Value Turn(const Napi::CallbackInfo& info) {
        // The referee's empty text for a finished game becomes null here, so a script need not
        // compare with "".
        if (referee_.IsOver()) {
            return info.Env().Null();
        }
        return Napi::String::New(info.Env(), std::string(referee_.Turn()));
    }

    Napi::Value Moves(const Napi::CallbackInfo& info) {
        return ToArray(info.Env(), referee_.PlayedMoves());
    }

    Napi::Value LegalMoves(const Napi::CallbackInfo& info) {
        return ToArray(info.Env(), referee_.LegalMoves());
    }

    Referee referee_;
};

// Runs when Node loads the module and puts the class on the exports; no game exists until a script
// constructs one.
Napi::Object Init(Napi::Env env, Napi::Object exports) {
    exports.Set("Referee", RefereeObject::Define(env));
    return exports;
}

}  // namespace

NODE_API_MODULE(quorvane_rules, Init)
