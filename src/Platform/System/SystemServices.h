#ifndef PLATFORM_SYSTEMSERVICES_H
#define PLATFORM_SYSTEMSERVICES_H

#include <cstdint>
#include <string>

// Configuration values of the platform store, network adapters, the serial port and system
// message texts.

enum SerialCommunicationType { SerialRead = 0, SerialWrite = 1 };

// This platform keeps no configuration values: both report every key as not found.
std::wstring getConfigurationStringValue(std::wstring key, bool* found);
int32_t getConfigurationNumericalValue(std::wstring key, bool* found);

// Six elements (0-255) per wired Ethernet adapter: the bytes of its hardware address. The
// caller releases the array with delete[]. Null with count 0 when the adapters cannot be
// listed.
int* findEthernetInterfaces(int& count);

// There is no serial port support on this platform: a port number of 10 or more throws the
// "must be smaller than 10" text, every other port the "does not exist" text
// (std::runtime_error).
unsigned long readWriteSerialData(SerialCommunicationType type, unsigned port, char* data, unsigned long size);

// The system's English text for an error number, without line breaks; empty when the system
// has no text for it.
std::wstring formatMessage(int code);

#endif
