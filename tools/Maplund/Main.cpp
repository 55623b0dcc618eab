#include "platform/driverstore/EmulatedDriverStore.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Maplund/MaplundRun.h"

int main(int argc, char** argv) {
    auto store = platform::driverstore::EmulatedDriverStore::FromEnvironment();
    return RunMaplund(FirstArgument(argc, argv), store, stdout, stderr);
}
