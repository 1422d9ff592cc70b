/*
 * Turns the configured data path into a host folder and claims that folder's lock for the run.
 */
#include "program/single_instance.h"

#include "program/app.h"

namespace varn {

std::string data_directory(const App& app) {
    const std::string& path = app.configuration.data_path;
    return path.size() > 1 ? path.substr(0, path.size() - 1) : path;
}

std::string data_folder(App& app) {
    return app.names.host_path(data_directory(app));
}

bool claim_data_folder(App& app, RunLocks& locks) {
    const std::string folder = data_folder(app);
    if (locks.start.is_of(folder)) return true;
    locks.data.emplace(folder);
    return locks.data->state() != FolderLock::State::busy;
}

}  // namespace varn
