// The tree window as a window thread would publish it, shown and with every control, for tests
// of the terminal front end.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "environment/runtime/snapshot.h"
#include "window/window_definition.h"

namespace test {

// Not yet waiting for input: the caller says when its thread is.
inline std::shared_ptr<winrt::WindowSnapshot> TreeWindowSnapshot(winrt::WindowId id,
                                                                 std::string title) {
    auto snapshot = std::make_shared<winrt::WindowSnapshot>();
    snapshot->id = id;
    snapshot->definition = &kevo::TreeWindowDefinition();
    snapshot->title = std::move(title);
    snapshot->opened = true;
    snapshot->hidden = false;
    for (const auto& definition : snapshot->definition->controls) {
        winrt::ControlSnapshot control;
        control.number = definition.number;
        control.kind = definition.kind;
        snapshot->controls.push_back(control);
    }
    return snapshot;
}

} // namespace test
