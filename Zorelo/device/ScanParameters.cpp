/*
 * Builds the device's fixed line settings around a given port name; ScanComPorts passes an empty
 * name and fills it in for each port.
 */
#include "Zorelo/device/ScanParameters.h"

#include "platform/serial/SerialPort.h"

PortConfig DevicePortConfig(std::string portName) {
    PortConfig config;
    config.portName = std::move(portName);
    config.baudRate = kDeviceBaudRate;
    config.dataBits = 8;
    config.parity = platform::serial::NOPARITY;
    config.stopBits = platform::serial::ONESTOPBIT;
    config.flowMode = PORT_FLOW_NONE;
    config.noHandshake = 1;
    return config;
}
