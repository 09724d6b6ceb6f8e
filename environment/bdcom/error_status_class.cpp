// The error status of one thread.
#include "platform/shared_data.h"

ErrorStatusClass::~ErrorStatusClass() = default;
