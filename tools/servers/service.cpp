/*
 * Keeps one process-wide list of services that registration objects fill at start-up and callers
 * receive as a copy sorted by name.
 */
#include "service.h"

#include <algorithm>

namespace {

std::vector<ServiceEntry>& Registry() {
    // Built on first use, so registrations in different source files may run in whatever order
    // they start.
    static std::vector<ServiceEntry> registry;
    return registry;
}

}  // namespace

ServiceRegistration::ServiceRegistration(const QString& name, quint16 defaultPort, ServiceFactory make,
                                         std::vector<QCommandLineOption> options) {
    Registry().push_back({name, defaultPort, std::move(make), std::move(options)});
}

std::vector<ServiceEntry> RegisteredServices() {
    std::vector<ServiceEntry> list = Registry();
    std::sort(list.begin(), list.end(), [](const ServiceEntry& a, const ServiceEntry& b) { return a.name < b.name; });
    return list;
}
