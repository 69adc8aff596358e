// The layers of src/: a folder includes only itself and the folders below it, and no files include
// each other in a circle. Read from the includes themselves, so a wrong include fails the suite.
#include <gtest/gtest.h>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Bottom to top. A folder may include the folders before it, never one after it.
const std::vector<std::string> Layers = {"platform", "formats", "dictionaries", "staff", "vehicles",
                                         "trips",    "schema",   "invoices", "statistics", "core", "app"};

int rank(const std::string& folder)
{
    for (size_t i = 0; i < Layers.size(); ++i)
        if (Layers[i] == folder) return int(i);
    return -1;
}

std::string topFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Every include of the project's own headers, by including file (paths relative to `root`).
std::map<std::string, std::vector<std::string>> includes(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        auto& list = out[file];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && fs::exists(root / m[1].str())) list.push_back(m[1].str());
    }
    return out;
}

// What is wrong with the includes under `root`: an include into a higher layer, a folder that is
// no layer, or a circle of files.
std::vector<std::string> layerFaults(const fs::path& root)
{
    std::vector<std::string> faults;
    const auto graph = includes(root);
    for (const auto& [file, list] : graph) {
        const std::string from = topFolder(file);
        if (rank(from) < 0) {
            faults.push_back(file + ": folder " + from + " is no layer");
            continue;
        }
        for (const std::string& to : list)
            if (rank(topFolder(to)) > rank(from)) faults.push_back(file + " includes " + to + " (a higher layer)");
    }
    // Circles: a depth-first walk that meets a file still on its path.
    std::map<std::string, int> state;  // 0 unvisited, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        const auto it = graph.find(file);
        if (it != graph.end())
            for (const std::string& to : it->second) {
                if (state[to] == 1) {
                    std::string circle;
                    for (auto p = std::find(path.begin(), path.end(), to); p != path.end(); ++p) circle += *p + " -> ";
                    faults.push_back("circle: " + circle + to);
                } else if (state[to] == 0) {
                    walk(to);
                }
            }
        path.pop_back();
        state[file] = 2;
    };
    for (const auto& [file, list] : graph)
        if (state[file] == 0) walk(file);
    return faults;
}

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
}

TEST(Layers, TheSourcesIncludeOnlyDownwardsAndNeverInACircle)
{
    const auto faults = layerFaults(SRC_DIR);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The check itself: an include up a layer, a folder outside the layers and a circle are each found.
TEST(Layers, AWrongIncludeIsFound)
{
    const fs::path root = fs::temp_directory_path() / ("layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "platform/Text.h", "#pragma once\n");
    write(root / "app/Windows.h", "#pragma once\n");
    write(root / "trips/Trip.cpp", "#include \"platform/Text.h\"\n#include \"app/Windows.h\"\n");
    write(root / "trips/A.h", "#include \"trips/B.h\"\n");
    write(root / "trips/B.h", "#include \"trips/A.h\"\n");
    write(root / "charts/Chart.cpp", "#include \"platform/Text.h\"\n");
    const auto faults = layerFaults(root);
    fs::remove_all(root);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    ASSERT_EQ(faults.size(), 3u) << all;
    EXPECT_EQ(faults[0], "charts/Chart.cpp: folder charts is no layer");
    EXPECT_EQ(faults[1], "trips/Trip.cpp includes app/Windows.h (a higher layer)");
    EXPECT_EQ(faults[2], "circle: trips/A.h -> trips/B.h -> trips/A.h");
}

namespace {
std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The windows under `root`: every class deriving, directly or through another window, from a Qt
// widget or the platform's Form; and the .cpp files that define their members.
std::set<std::string> windowFiles(const fs::path& root)
{
    static const std::regex derived(R"(class\s+(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)\s+(\w+))");
    std::map<std::string, std::string> baseOf;
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string text = readAll(e.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), derived); it != std::sregex_iterator(); ++it)
            baseOf[(*it)[1]] = (*it)[2];
        if (e.path().extension() == ".cpp") sources.push_back(e.path());
    }
    std::set<std::string> windows;
    const std::set<std::string> widgets = {"QDialog", "QWidget", "QMainWindow", "Form"};
    for (const auto& [cls, base] : baseOf) {
        std::string b = base;
        for (int depth = 0; depth < 10 && !widgets.count(b); ++depth) {
            const auto up = baseOf.find(b);
            if (up == baseOf.end()) break;
            b = up->second;
        }
        if (widgets.count(b)) windows.insert(cls);
    }
    std::set<std::string> files;
    for (const auto& p : sources) {
        const std::string text = readAll(p);
        for (const auto& w : windows)
            if (text.find(w + "::") != std::string::npos) {
                files.insert(fs::relative(p, root).string());
                break;
            }
    }
    return files;
}

// String literals of `text` that read as SQL: a statement's first word, or a clause naming a quoted table.
std::vector<std::string> sqlLiterals(const std::string& text)
{
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex sql(R"re((^\s*(select|insert|update|delete|merge|execute|create|alter|drop|grant|revoke)\s)|)re"
                                R"re(\b(from|into|join|where)\s+\\")re",
                                std::regex::icase);
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
        if (std::regex_search((*it)[1].str(), sql)) found.push_back((*it)[1]);
    return found;
}
}

// Statements live in the modules of their tables: a window builds none.
TEST(Layers, NoWindowHoldsSqlText)
{
    std::string all;
    const auto windows = windowFiles(SRC_DIR);
    EXPECT_GT(windows.size(), 30u);  // the rule still finds the windows
    for (const auto& file : windows)
        for (const auto& s : sqlLiterals(readAll(fs::path(SRC_DIR) / file))) all += file + ": " + s + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST(Layers, SqlInAWindowIsFound)
{
    const fs::path root = fs::temp_directory_path() / ("sql_" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "trips/Form.h", "class TForm2 : public TripForm {};\nclass TripForm : public Form {};\n");
    write(root / "trips/Form.cpp", "void TForm2::Go() { st.exec(QStringLiteral(\"Select count(*) from \\\"Delegacje\\\"\")); "
                                   "info(\"Wybierz delegację z listy\"); }\n");
    write(root / "trips/Store.cpp", "void load() { st.exec(\"Delete from \\\"Delegacje\\\" where \\\"ID_D\\\"=?\"); }\n");
    const auto windows = windowFiles(root);
    fs::remove_all(root);
    ASSERT_EQ(windows, (std::set<std::string>{"trips/Form.cpp"}));
    EXPECT_EQ(sqlLiterals("st.exec(QStringLiteral(\"Select count(*) from \\\"Delegacje\\\"\")); info(\"Wybierz delegację\");").size(), 1u);
    EXPECT_EQ(sqlLiterals("open(\"Nr_Del\", \" where \\\"ID_P\\\"=?\")").size(), 1u);
}
