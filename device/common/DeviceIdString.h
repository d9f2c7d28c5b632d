#pragma once

#include <QString>

#include <cstdint>

// "VID_3A5C&PID_4130": the device id string a transport looks for, for a product of the
// supported vendor. The Tovik ids are written with small letters ("PID_180a"), the Corvo ids
// with capitals ("PID_421A").
QString deviceIdString(std::uint16_t pid, bool lowerCase);
