#pragma once
// Builds a level template (and the hose every level hands out) from a level description: rooms,
// openings, inner walls, props, dressing, bodies, disposal points, hydrant, exit, bombs, exploding
// objects, blood fitted to the configured share of the floor, and the camera framing. The written
// text is exactly what the shipped templates hold (Python's json layout, floats in their shortest
// form), so the templates under assets/ are this builder's output byte for byte.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LevelBuilder {
public:
    using Json = nlohmann::ordered_json;

    /// A description that cannot become a level; the text names the member and what is wrong.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Result {
        Json Template;
        std::string Name;
        long BloodTexels = 0;    ///< texels the fitted blood covers
        double WantedTexels = 0; ///< ratio times the floor's texels
        int TexelsX = 0, TexelsZ = 0;
        std::vector<std::string> ViewLines; ///< where each piece lands on the start screen
        std::vector<std::string> OutOfView; ///< pieces outside the clear part of the start screen
    };

    /// Builds a parsed description; throws Error.
    static Result Build(const Json& i_Description, double i_BloodToFloorRatio);
    /// Reads and builds a description file; throws Error naming the file, and the line and member
    /// where it can tell them.
    static Result BuildFile(const std::filesystem::path& i_File, double i_BloodToFloorRatio);
    /// Faults of a description's shape: missing sections and unknown keys.
    static std::vector<std::string> CheckKeys(const Json& i_Description);
    /// The hose template.
    static Json Hose();
    /// The file text for a template: indented by one space, floats as Python writes them.
    static std::string Dump(const Json& i_Value);
    /// GamePlay.BloodToFloorRatio of a GameConfig file; throws Error.
    static double ReadBloodRatio(const std::filesystem::path& i_GameConfig);
};
