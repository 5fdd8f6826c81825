#pragma once
// Where the online service is: the host and port fixed at build time, or the
// address that one run of the runner was pointed at.
#include <cstdint>
#include <string>

#include "platform/HttpClient.h"

inline constexpr char kOnlineAgent[] = "Rodsterball";
inline constexpr char kOnlineObject[] = "online/Rodsterball/OnlineUpdate.aspx";

platform::HttpEndpoint OnlineServiceEndpoint();
void SetOnlineServiceAddress(std::string host, uint16_t port);
// Parses "HOST:PORT" into the address. False, with nothing changed, for a
// text of another form.
bool SetOnlineServiceAddress(const std::string& hostAndPort);
