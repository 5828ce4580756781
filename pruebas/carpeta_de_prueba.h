// A fresh scratch folder for the running test, its name kept apart per process so that two
// build folders running the same suite at once never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quilvar::pruebas {

inline std::filesystem::path carpeta_de_prueba(std::string_view prefijo) {
    std::string nombre = std::string(prefijo) + "_" + std::to_string(getpid());
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        nombre += std::string("_") + info->test_suite_name() + "_" + info->name();
    }
    for (char& c : nombre) {
        if (c == '/') c = '_';
    }
    const auto ruta = std::filesystem::temp_directory_path() / nombre;
    std::filesystem::remove_all(ruta);
    std::filesystem::create_directories(ruta);
    return ruta;
}

}  // namespace quilvar::pruebas
