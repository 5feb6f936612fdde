#pragma once
// The local-server connector over the D-Bus session bus: createObject of a class registered as a local
// server returns a dispatch object whose every call travels to the serving process (see bus_names.h).
// The bus starts the server from its service file when nobody owns the name yet.

#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/com/registry.h"

namespace plat::com {

// Installs the connector for createObject; done automatically when libqplatform is loaded.
void installSessionBusConnector();

// Connects to the object of className served under busName; what the connector does for createObject.
// Failures: CO_E_SERVER_EXEC_FAILURE when the server cannot be reached or started, E_FAIL without a
// session bus.
HRESULT connectSessionBusObject(std::string_view busName, std::string_view className, RefPtr<IDispatch>& out);

inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = hr(0x80080005);

}  // namespace plat::com
