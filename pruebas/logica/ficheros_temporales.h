// A scratch directory per test, removed with it, for program and goal files written on the fly.
#pragma once

#include <gtest/gtest.h>

#include "../carpeta_de_prueba.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quilvar::pruebas {

class directorio_temporal {
public:
    directorio_temporal() : m_ruta(carpeta_de_prueba("quilvar")) {}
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
