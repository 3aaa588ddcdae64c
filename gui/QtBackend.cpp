// The Qt backend's loader: finds the window module beside the executable (build
// tree) or in the library folder (installed), loads it with dlopen and hands it
// the form as plain data. Nothing here includes or links Qt.
#include <dlfcn.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "gui/Backend.h"
#include "gui/Forms.h"
#include "gui/QtAbi.h"
#include "gui/QtFormData.h"

#ifndef EVLORA_QT_MODULE_NAME
#define EVLORA_QT_MODULE_NAME "evlora-qt.so"
#endif
#ifndef EVLORA_QT_MODULE_INSTALL_DIR
#define EVLORA_QT_MODULE_INSTALL_DIR "../lib/evlora"
#endif

namespace gui {
namespace {

std::string ExecutableDir() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

class TQtBackend final : public TBackend {
 public:
  // The module stays loaded for the life of the process: Qt registers exit
  // handlers that live in it.
  explicit TQtBackend(const EvloraQtModule& module) : module_(module) {}

  void MessageBox(std::string_view Caption, std::string_view Text, bool ErrorIcon) override {
    module_.message_box(std::string(Caption).c_str(), std::string(Text).c_str(), ErrorIcon);
  }

  void ShowForm(const TForm& Form) override {
    const TQtFormData data(Form);
    module_.show_form(&data.form);
  }

 private:
  const EvloraQtModule& module_;
};

}  // namespace

std::unique_ptr<TBackend> LoadQtBackend(int& argc, char** argv) {
  const std::string dir = ExecutableDir();
  const std::string candidates[] = {
      dir + "/" EVLORA_QT_MODULE_NAME,
      dir + "/" EVLORA_QT_MODULE_INSTALL_DIR "/" EVLORA_QT_MODULE_NAME};
  std::string errors;
  for (const std::string& path : candidates) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      errors += std::string("; ") + ::dlerror();
      continue;
    }
    auto entry = reinterpret_cast<EvloraQtEntry>(::dlsym(handle, EVLORA_QT_ENTRY));
    const EvloraQtModule* module = entry ? entry(&argc, argv) : nullptr;
    if (module && module->abi_version == EVLORA_QT_ABI_VERSION) {
      return std::make_unique<TQtBackend>(*module);
    }
    errors += "; " + path + ": not a compatible window module";
    ::dlclose(handle);
  }
  std::cerr << "evlora: cannot load the window module, using the console" << errors << '\n';
  return nullptr;
}

}  // namespace gui
