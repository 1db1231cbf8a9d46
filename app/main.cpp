#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Ghost Pairs");
    return 0;
}
