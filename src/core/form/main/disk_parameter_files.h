#pragma once
#include "core/form/main/main_form.h"

namespace korvanel {

// Parameter files on disk, for the program; tests use a fake.
class DiskParameterFiles final : public ParameterFiles {
public:
    bool Load(const std::string& path, ParameterFileContents& contents, std::string& error) override;
    bool Save(const std::string& path, const ParameterSet& params, const DesignSwitches& switches, const Limits& limits,
              std::string& error) override;
    std::string CurrentFolder() override;
};

}  // namespace korvanel
