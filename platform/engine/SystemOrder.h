#pragma once

// The engine's systems, in the order in which they take their turn within each step of the frame
// (the steps are listed in Engine.h and docs/platform.md). A system is given its place here when
// it is written; systems with the same place run in the order they were added.
//
//   step          systems, in order
//   fixed step    Physics
//   input         Input, Interface, Services
//   animation     Animation
//   late step     Navigation, Particles
//   rendering     Audio, Render
enum class SystemOrder : int {
    Input,      // touches, keys and axes are sampled before anything reacts to them
    Physics,    // the physics world steps, then contacts are reported
    Interface,  // touches reach the widgets, right after input is sampled
    Services,   // the emulated SDKs deliver their events
    Animation,  // after Update, before LateUpdate: animators evaluate, clip events fire
    Navigation, // after LateUpdate: navigation agents plan and move
    Particles,  // after LateUpdate: particles move, then what they hit hears of it
    Audio,      // playing sources advance by the unscaled frame time
    Render,     // visibility is reported, cameras draw, then the widget pass
};
