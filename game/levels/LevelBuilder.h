#pragma once
// Builds a level template (and the hose every level hands out) from a level description: rooms,
// openings, inner walls, props, dressing, bodies, disposal points, hydrant, exit, bombs, exploding
// objects, blood fitted to the configured share of the floor, and the camera framing. The written
// text is exactly what the shipped templates hold (Python's json layout, floats in their shortest
// form), so the templates under assets/ are this builder's output byte for byte.
#include <cstddef>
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
        explicit Error(const std::string& i_What) : std::runtime_error(i_What) {}
        /// i_Member is the path of the member at fault ("bodies[1].at"), or empty.
        Error(const std::string& i_Member, const std::string& i_What)
            : std::runtime_error(i_Member.empty() ? i_What : i_Member + ": " + i_What), m_Member(i_Member) {}
        /// An error about i_Member whose text already says which member it is.
        static Error About(const std::string& i_Member, const std::string& i_Text) {
            Error e(i_Text);
            e.m_Member = i_Member;
            return e;
        }
        const std::string& Member() const { return m_Member; }

    private:
        std::string m_Member;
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

    /// A description or game configuration file is read only when it is a regular file of at most
    /// this many bytes (a FIFO or a device would hang or exhaust the reader).
    static constexpr std::size_t k_MaxFileBytes = 64u << 20;

    /// Builds a parsed description; throws Error.
    static Result Build(const Json& i_Description, double i_BloodToFloorRatio);
    /// Reads and builds a description file; throws Error "FILE:LINE: MEMBER: what is wrong" (the
    /// line and member where they are known). i_DisplayName names the file (default: its path).
    static Result BuildFile(const std::filesystem::path& i_File, double i_BloodToFloorRatio,
                            const std::string& i_DisplayName = {});
    /// Builds from the text of a description; errors as BuildFile.
    static Result BuildText(const std::string& i_Text, const std::string& i_DisplayName,
                            double i_BloodToFloorRatio);
    /// The line (from 1) where the value of a member path ("bodies[1].at") starts in JSON text; 0
    /// when the text has no such member.
    static int LineOfMember(const std::string& i_Text, const std::string& i_Member);
    /// Faults of a description's shape: missing sections and unknown keys.
    static std::vector<std::string> CheckKeys(const Json& i_Description);
    /// The hose template.
    static Json Hose();
    /// The file text for a template: indented by one space, floats as Python writes them.
    static std::string Dump(const Json& i_Value);
    /// GamePlay.BloodToFloorRatio of a GameConfig file; throws Error.
    static double ReadBloodRatio(const std::filesystem::path& i_GameConfig);
};
