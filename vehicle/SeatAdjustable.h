#pragma once

class Behaviour;

// What the seat dialog needs of the truck: its three seat values (each 0..1, 0.5 the authored
// place), its driving camera points and camera component, and the handbrake. The truck
// implements it on its controller component.
class SeatAdjustable {
public:
    virtual ~SeatAdjustable() = default;
    virtual void GetSeatAdjustments(float& updown, float& fwdbck, float& leftright) const = 0;
    virtual void AdjustSeat(float updown, float fwdbck, float leftright) = 0;
    virtual int GetActiveCamera() const = 0;
    virtual int SetCamera(int index) = 0;  // the index made active
    // The camera component that moves the main camera now; none when there is none.
    virtual Behaviour* MainCameraScript() const = 0;
    virtual bool ToggleHandBrake() = 0;  // true when now engaged
    virtual bool HandBrakeEngaged() const = 0;
};
