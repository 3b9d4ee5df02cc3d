// A steering stick's reading as the control it moves: the dead zone, the
// rate and the expo, as the model is flown and as the controls page draws it.
#include <cmath>

#include "joystick_setup/joystick_setup.h"

double StickDeflection(const JoystickAxis& axis, int reading, double deadZone)
{
    int offset = reading - axis.rest;
    bool high = offset > 0;
    double travel = high ? axis.maximum - axis.rest : axis.rest - axis.minimum;
    double dead = deadZone * travel;
    double beyond = std::fabs((double)offset) - dead;
    if (beyond <= 0)
        return 0;
    double stick = std::fmin(1.0, beyond / (travel - dead));
    double expo = axis.expo / 100.0;
    double deflection = axis.rate / 100.0 * ((1 - expo) * stick + expo * stick * stick * stick);
    return high != axis.reversed ? deflection : -deflection;
}
