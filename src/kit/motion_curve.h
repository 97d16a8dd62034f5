#pragma once

// How an animated value travels from 0 to 1 over time: an ease-out of fixed length or a damped spring
// (response = the period of the undamped oscillation in seconds, damping = the damping fraction).
class MotionCurve {
public:
    static MotionCurve easeOut(double seconds);
    static MotionCurve spring(double response, double damping);

    // Progress at `seconds` after the start; a spring may overshoot 1 before it settles.
    double at(double seconds) const;
    // When the motion is over (a spring: when its swing has fallen below 0.1 %).
    double duration() const;

    bool isSpring() const { return spring_; }
    double response() const { return response_; }
    double damping() const { return damping_; }

private:
    MotionCurve(bool spring, double response, double damping)
        : spring_(spring), response_(response), damping_(damping)
    {
    }

    bool spring_;
    double response_; // ease-out: its length in seconds
    double damping_;
};

// The springs and eases that the kit's pieces share.
namespace Motions {

MotionCurve hover();       // the ease-out of lifted cards and highlighted rows, 0.15 s
MotionCurve hoverSpring(); // the glow of green buttons
MotionCurve press();       // the press feedback of buttons
MotionCurve iconTilt();    // an icon inside a hovered card or row
MotionCurve bigRing();     // the arc of the large score ring
MotionCurve toggle();      // the knob of a switch
MotionCurve digits();      // rolling digits

} // namespace Motions
