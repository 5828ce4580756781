// A scratch directory per test, removed with it, for program and goal files written on the fly.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quilvar::pruebas {

class directorio_temporal {
public:
    directorio_temporal() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test (two build folders) apart.
        std::string nombre = "quilvar_" + std::to_string(getpid()) + "_";
        if (info) nombre += std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : nombre) {
            if (c == '/') c = '_';
        }
        m_ruta = std::filesystem::temp_directory_path() / nombre;
        std::filesystem::remove_all(m_ruta);
        std::filesystem::create_directories(m_ruta);
    }
    ~directorio_temporal() {
        std::error_code ec;
        std::filesystem::remove_all(m_ruta, ec);
    }
    directorio_temporal(const directorio_temporal&) = delete;
    directorio_temporal& operator=(const directorio_temporal&) = delete;

    // Writes the bytes as they are and gives the file's path.
    std::string escribir(const std::string& nombre, std::string_view contenido) const {
        const auto ruta = m_ruta / nombre;
        std::ofstream f(ruta, std::ios::binary);
        f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
        return ruta.string();
    }
    [[nodiscard]] std::string ruta(const std::string& nombre) const { return (m_ruta / nombre).string(); }

private:
    std::filesystem::path m_ruta;
};

}  // namespace quilvar::pruebas
