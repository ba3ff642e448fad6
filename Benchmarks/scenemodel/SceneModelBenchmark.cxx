// Adding many nodes to a scene, alone and watched by a node selector, against
// the simplest programs a user would write with the plain libraries for the
// same result. One case and one side per run (bench_scenemodel.py runs each
// as a process of its own); prints the seconds of the timed part ("time: ").
//
//   SceneModelBenchmark <case> <ours|plain|plain+proxy> <count> [repeats]
// With repeats (default 1) the case runs that many times, each time from
// scratch, and the shortest time is printed (the steady state on a loaded
// machine).
//
// Cases:
//   add       <count> text nodes added to a scene (unique names and IDs).
//             plain: the nodes kept by ID in a std::map and in order in a
//             vtkCollection, names and IDs made from a counter.
//   close     the same, then the scene closed (every node removed).
//             plain: the map and the collection emptied.
//   combobox  <count> nodes added while a node combo box lists them.
//             plain: the plain scene above and a QComboBox over a
//             QStandardItemModel, one row appended per node.
//             plain+proxy: the same with a QSortFilterProxyModel between
//             the item model and the combo box, and an entry after the
//             nodes (the rows go in before it), as in a node selector.
//   import    a scene file of <count> nodes imported while a node combo box
//             watches the scene (the file is written before the timing).
//             plain: the file parsed with VTK's XML parser into the plain
//             scene and the plain combo box.

#include "qKSDLNodeComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <vtkCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkXMLDataElement.h>
#include <vtkXMLDataParser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace
{
/// The scene a user builds from the plain libraries: nodes by ID and in order.
struct PlainScene
{
  std::map<std::string, vtkSmartPointer<vtkKSDLNode>> ByID;
  vtkNew<vtkCollection> InOrder;
  int Counter = 0;

  vtkKSDLNode* Add(const char* name = nullptr)
  {
    ++this->Counter;
    vtkNew<vtkKSDLTextNode> node;
    const std::string id = "vtkKSDLTextNode" + std::to_string(this->Counter);
    node->SetID(id.c_str());
    node->SetName(name ? name : ("Text_" + std::to_string(this->Counter)).c_str());
    this->ByID[id] = node;
    this->InOrder->AddItem(node);
    return node;
  }
  void Clear()
  {
    this->InOrder->RemoveAllItems();
    this->ByID.clear();
  }
};

/// The selector a user builds from plain Qt: a combo box over an item model.
struct PlainComboBox
{
  QStandardItemModel Model;
  QComboBox ComboBox;
  PlainComboBox() { this->ComboBox.setModel(&this->Model); }
  void Add(vtkKSDLNode* node)
  {
    auto* item = new QStandardItem(QString::fromUtf8(node->GetName()));
    item->setData(QString::fromUtf8(node->GetID()), Qt::UserRole + 1);
    this->Model.appendRow(item);
  }
  int Count() const { return this->ComboBox.count(); }
};

/// The same through a sort/filter proxy, rows inserted before a last entry.
struct PlainProxyComboBox
{
  QStandardItemModel Model;
  QSortFilterProxyModel Proxy;
  QComboBox ComboBox;
  PlainProxyComboBox()
  {
    this->Model.appendRow(new QStandardItem("Create new node"));
    this->Proxy.setSourceModel(&this->Model);
    this->ComboBox.setModel(&this->Proxy);
  }
  void Add(vtkKSDLNode* node)
  {
    auto* item = new QStandardItem(QString::fromUtf8(node->GetName()));
    item->setData(QString::fromUtf8(node->GetID()), Qt::UserRole + 1);
    this->Model.insertRow(this->Model.rowCount() - 1, item);
  }
  int Count() const { return this->ComboBox.count() - 1; }
};

struct Selector
{
  qKSDLNodeComboBox ComboBox;
  explicit Selector(vtkKSDLScene* scene)
  {
    this->ComboBox.setNodeTypes(QStringList() << "vtkKSDLTextNode");
    this->ComboBox.setNoneEnabled(true);
    this->ComboBox.setKSDLScene(scene);
  }
};

std::string WriteSceneFile(int count)
{
  const std::string fileName =
    (std::filesystem::temp_directory_path() / ("scenemodel-" + std::to_string(::getpid()) + ".ksdl")).string();
  vtkNew<vtkKSDLScene> scene;
  for (int i = 0; i < count; ++i)
  {
    scene->AddNewNodeByClass("vtkKSDLTextNode");
  }
  scene->SetURL(fileName.c_str());
  if (!scene->Commit())
  {
    std::fprintf(stderr, "SceneModelBenchmark: cannot write %s\n", fileName.c_str());
    std::exit(EXIT_FAILURE);
  }
  return fileName;
}

bool Fail(const char* what, int have, int wanted)
{
  std::fprintf(stderr, "SceneModelBenchmark: %s: %d instead of %d\n", what, have, wanted);
  return false;
}

/// Runs one case; false when the result is not what it must be.
bool Run(const std::string& which, bool ours, bool proxy, int count, double& seconds)
{
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  auto stop = [&start, &seconds]() { seconds = std::chrono::duration<double>(Clock::now() - start).count(); };
  if (which == "add" || which == "close")
  {
    const bool close = which == "close";
    if (ours)
    {
      vtkNew<vtkKSDLScene> scene;
      start = Clock::now();
      for (int i = 0; i < count; ++i)
      {
        scene->AddNewNodeByClass("vtkKSDLTextNode");
      }
      if (close)
      {
        scene->Clear(true);
      }
      stop();
      return scene->GetNumberOfNodes() == (close ? 0 : count) || Fail("nodes", scene->GetNumberOfNodes(), count);
    }
    PlainScene scene;
    start = Clock::now();
    for (int i = 0; i < count; ++i)
    {
      scene.Add();
    }
    if (close)
    {
      scene.Clear();
    }
    stop();
    return static_cast<int>(scene.ByID.size()) == (close ? 0 : count) || Fail("nodes", scene.ByID.size(), count);
  }
  if (which == "combobox")
  {
    if (ours)
    {
      vtkNew<vtkKSDLScene> scene;
      Selector selector(scene);
      start = Clock::now();
      for (int i = 0; i < count; ++i)
      {
        scene->AddNewNodeByClass("vtkKSDLTextNode");
      }
      stop();
      return selector.ComboBox.nodeCount() == count || Fail("listed nodes", selector.ComboBox.nodeCount(), count);
    }
    auto fill = [&](auto& comboBox) {
      PlainScene scene;
      start = Clock::now();
      for (int i = 0; i < count; ++i)
      {
        comboBox.Add(scene.Add());
      }
      stop();
      return comboBox.Count() == count || Fail("listed nodes", comboBox.Count(), count);
    };
    if (proxy)
    {
      PlainProxyComboBox comboBox;
      return fill(comboBox);
    }
    PlainComboBox comboBox;
    return fill(comboBox);
  }
  if (which == "import")
  {
    const std::string fileName = WriteSceneFile(count);
    bool ok = false;
    if (ours)
    {
      vtkNew<vtkKSDLScene> scene;
      Selector selector(scene);
      scene->SetURL(fileName.c_str());
      start = Clock::now();
      ok = scene->Import() != 0;
      stop();
      ok = ok && (selector.ComboBox.nodeCount() == count || Fail("listed nodes", selector.ComboBox.nodeCount(), count));
    }
    else
    {
      PlainScene scene;
      PlainComboBox comboBox;
      start = Clock::now();
      vtkNew<vtkXMLDataParser> parser;
      parser->SetFileName(fileName.c_str());
      if (parser->Parse())
      {
        vtkXMLDataElement* root = parser->GetRootElement();
        for (int i = 0; root && i < root->GetNumberOfNestedElements(); ++i)
        {
          vtkXMLDataElement* element = root->GetNestedElement(i);
          if (std::strcmp(element->GetName(), "Text") == 0)
          {
            comboBox.Add(scene.Add(element->GetAttribute("name")));
          }
        }
      }
      stop();
      ok = comboBox.Count() == count || Fail("listed nodes", comboBox.Count(), count);
    }
    std::filesystem::remove(fileName);
    return ok;
  }
  std::fprintf(stderr, "SceneModelBenchmark: unknown case %s\n", which.c_str());
  return false;
}
} // namespace

int main(int argc, char** argv)
{
  const std::string side = argc == 4 || argc == 5 ? argv[2] : "";
  const int repeats = argc == 5 ? std::atoi(argv[4]) : 1;
  if ((side != "ours" && side != "plain" && side != "plain+proxy") || std::atoi(argv[3]) <= 0 || repeats <= 0)
  {
    std::fprintf(stderr,
      "usage: SceneModelBenchmark <add|close|combobox|import> <ours|plain|plain+proxy> <count> [repeats]\n");
    return EXIT_FAILURE;
  }
  QApplication application(argc, argv);
  double shortest = 0;
  for (int repeat = 0; repeat < repeats; ++repeat)
  {
    double seconds = 0;
    if (!Run(argv[1], side == "ours", side == "plain+proxy", std::atoi(argv[3]), seconds))
    {
      return EXIT_FAILURE;
    }
    shortest = repeat == 0 ? seconds : std::min(shortest, seconds);
  }
  std::printf("time: %.6f\n", shortest);
  return EXIT_SUCCESS;
}
