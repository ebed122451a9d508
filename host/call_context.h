// The state of one call into the plug-in: the session it runs in, the effect whose command it is,
// and the frame that command renders, if any.
//
// The functions the plug-in calls carry no argument of ours to find them by (the basic suite, the
// handle suite, the ANSI functions; the callbacks pass an effect reference at most), so each call
// finds its context through the calling thread: a CallScope makes its context current around each
// call into the plug-in. That one pointer is the host's only per-thread state; frames on several
// threads each have their own.
#pragma once

#include <cstdint>

namespace host {

class Effect;
class FrameContext;
class Session;
class WorldBuffer;

// The world a record handed back in this call was last found to describe, with the session's world
// generation at that look-up (world_registry.h): while the generation holds, the world is alive and
// the next look-up checks a record against it first (known_worlds.h).
struct LastWorldFound {
  const WorldBuffer* world = nullptr;
  std::uint64_t generation = 0;
};

struct CallContext {
  Session* session = nullptr;
  Effect* effect = nullptr;       // null for a call outside any effect's command
  FrameContext* frame = nullptr;  // the frame `effect` is rendering, or null
  // The calling thread's alone, as the context is: a sampling call a pixel finds its source here.
  mutable LastWorldFound last_world_found;

  // The running frame when `of` is the effect it belongs to, else null.
  FrameContext* frame_of(const Effect& of) const { return effect == &of ? frame : nullptr; }
};

// The host library is linked into programs, never into a library loaded at run time, so its
// thread-local takes the program's own model: one load relative to the thread pointer, where code
// built position-independent would otherwise set up a call to the run-time resolver, with the
// registers it saves, in every host call that reads it.
#if defined(__ELF__)
#define ZELKRA_HOST_TLS __attribute__((tls_model("initial-exec")))
#else
#define ZELKRA_HOST_TLS
#endif

namespace detail {
// Inline, as every host call reads it: a frame of a million tiles or samples makes millions of calls.
inline thread_local const CallContext* tls_call ZELKRA_HOST_TLS = nullptr;
}  // namespace detail

// The calling thread's current call into the plug-in, or null outside any.
inline const CallContext* current_call() {
  return detail::tls_call;
}

// Makes {session, effect, frame} the calling thread's current call for its lifetime; nests, and
// gives the outer call back when it ends.
class CallScope {
 public:
  CallScope(Session& session, Effect* effect, FrameContext* frame = nullptr)
      : context_{&session, effect, frame, {}}, previous_(detail::tls_call) {
    detail::tls_call = &context_;
  }
  ~CallScope() { detail::tls_call = previous_; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  const CallContext context_;
  const CallContext* previous_;
};

}  // namespace host
