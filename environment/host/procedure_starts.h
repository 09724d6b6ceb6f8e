// How the host names a procedure a thread start was asked to run, and what a person is told when
// that thread could not be started.
#pragma once

#include <string>

#include "environment/common/translation.h"
#include "environment/runtime/runtime_control.h"

namespace host {

// The procedure's exported name: a sibling's procedure is exported under its upper-cased key.
std::string ProcedureKey(const winrt::control::ThreadStart& start);

// "cannot start procedure KEY: its thread could not be started"
common::Message CannotStart(const winrt::control::ThreadStart& start);

} // namespace host
