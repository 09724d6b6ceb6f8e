#include "environment/runtime/window.h"

#include "environment/runtime/front_end_slot.h"
#include "environment/runtime/window_registry.h"

namespace winrt {

namespace {

Binding BindingOf(int control, std::span<const Binding> bindings) {
    for (const Binding& binding : bindings)
        if (binding.control == control)
            return binding;
    Binding unbound;
    unbound.control = control;
    return unbound;
}

} // namespace

Window::Window(const WindowDefinition& definition_, std::span<const Binding> bindings,
               ThreadNumber owner_)
    : definition(definition_), owner(owner_), queue(std::make_shared<detail::WindowQueue>()),
      id(detail::WindowRegistry::Instance().Add(this, queue, owner_)) {
    controls.reserve(definition.controls.size());
    for (const ControlDefinition& control : definition.controls) {
        Control state;
        state.definition = &control;
        state.binding = BindingOf(control.number, bindings);
        state.height = control.height;
        controls.push_back(state);
    }
}

Window::~Window() {
    detail::WindowRegistry::Instance().Remove(id);
    detail::FrontEndSlot::Instance().WindowClosed(id);
}

Window::Control* Window::Find(int number) {
    for (Control& control : controls)
        if (control.definition->number == number)
            return &control;
    return nullptr;
}

const Window::Control* Window::Find(int number) const {
    return const_cast<Window*>(this)->Find(number);
}

} // namespace winrt
