#pragma once
// BackgroundThread's state and its handlers, one per message.

#include "Zorelo/device/DeviceConnection.h"
#include "Zorelo/device/DeviceThreadsDialog.h"
#include "Zorelo/device/IoWaitRecord.h"
#include "Zorelo/device/PortContext.h"
#include "common/SharedMemory.h"
#include "platform/messages/Message.h"
#include "platform/threads/WorkerThread.h"
#include "records/MileagePoint.h"
#include "records/WaypointRecord.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class DeviceThread {
public:
    explicit DeviceThread(DeviceThreadsDialog& dialog);
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Returns when the thread is told to end.
    void Run();

private:
    using Handler = void (DeviceThread::*)(platform::Message& message);
    struct HandlerEntry {
        UINT message;
        Handler handler;
    };
    [[nodiscard]] static std::span<const HandlerEntry> Handlers();

    // The loop.
    void StartUp();
    [[nodiscard]] bool NextMessage(platform::Message& message);
    void Handle(platform::Message& message);
    void HandleSwitch(platform::Message& message);
    void EndOnQuit();
    void End();

    // Device changes, handled before anything else.
    void OnDeviceChange(platform::Message& message);
    void OnUnannouncedDeviceCheck();
    void OnArrival();
    void OnRemoval();
    [[nodiscard]] bool ScanForDevice();
    void CompleteArrival(const char* logText);

    // The pass-through.
    void OnStartPassThrough(platform::Message& message);
    void OnEndPassThrough(platform::Message& message);
    void TakeBackLentPort();
    void RereadSettings();

    void OnTimer(platform::Message& message);
    void OnEndThread(platform::Message& message);
    void OnSaveSettings(platform::Message& message);
    void SaveSettings(std::span<const BYTE> settings);
    void SaveOlderSettings(std::span<const BYTE> block);
    void OnSendCommand(platform::Message& message);
    void OnDeleteLocation(platform::Message& message);
    void OnGetWaypoints(platform::Message& message);
    void OnGetMileage(platform::Message& message);
    void ReadMileage(WPARAM startDate);
    // The dialog hears that no mileage came; the rows it holds stay as they are.
    void ReportMileageFailure(const std::vector<MileagePoint>& points);
    void OnSetDeviceIdle(platform::Message& message);
    void OnDisconnectDevice(platform::Message& message);
    void OnReopenPort(platform::Message& message);
    // Up to six tries a second apart; the port opened, or INVALID_HANDLE_VALUE.
    [[nodiscard]] HANDLE OpenPortAgain();
    void OnUnhandled(platform::Message& message);

    // What the handlers share.
    [[nodiscard]] bool IsHeadConnected() const;
    void DropPort(const char* logText, int site);
    // The recovery of every failed device operation: the dialog told, the
    // head and the COM number cleared, the port dropped.
    void GiveUpDevice(const char* logText, int site);
    void WriteCommandData(bool success);

    DeviceThreadsDialog& m_dialog;
    RunFlag m_canRun{TRUE};
    PortContext m_port;
    DeviceConnection m_connection;
    IoWaitRecord m_waitRecord;
    bool m_passThrough = false;
    // A removal during a pass-through: the port is closed once handed back.
    bool m_removalWhileLent = false;
    bool m_arrivalWhileLent = false;
    std::vector<WaypointRecord> m_waypoints;
    CSharedMemory m_syncMemory;
    DWORD m_messageCount = 0;
    std::chrono::milliseconds m_restLeft{0};
    std::optional<platform::Message> m_heldTimer;
    // The first from the start; a reopened port starts another.
    std::vector<std::unique_ptr<platform::WorkerThread>> m_timerThreads;
};
