#include "environment/runtime/snapshot.h"

namespace winrt {

const ControlSnapshot* WindowSnapshot::Control(int number) const {
    for (const ControlSnapshot& control : controls)
        if (control.number == number)
            return &control;
    return nullptr;
}

} // namespace winrt
