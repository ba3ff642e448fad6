// Lists N text nodes in a checkable combo box and times one case, printing
// "<case> <N>: <ms> ms <peak KiB> KiB".
//
//   CheckableNodeComboBoxBenchmark <case> <N>
//
// Cases:
//   check            every other node checked, one at a time
//   query            the checked and the unchecked nodes asked for, with
//                    every other node checked (the mean of 20)
//   baseline-check   the same with a plain QComboBox over a
//                    QStandardItemModel of checkable items, each holding its
//                    node
//   baseline-query   the items' check states read row by row into the two
//                    lists of nodes (the mean of 20)

#include "qKSDLCheckableNodeComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QList>
#include <QStandardItemModel>

#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>

#include "BenchmarkPeakMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const int QueryRepeats = 20;

QList<vtkKSDLNode*> makeNodes(vtkKSDLScene* scene, int count)
{
  QList<vtkKSDLNode*> nodes;
  for (int i = 0; i < count; ++i)
  {
    nodes << scene->AddNewNodeByClass("vtkKSDLTextNode", "Text " + std::to_string(i));
  }
  return nodes;
}

double ours(const char* which, int count, long& sink)
{
  vtkNew<vtkKSDLScene> scene;
  const QList<vtkKSDLNode*> nodes = makeNodes(scene, count);
  qKSDLCheckableNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < count; i += 2)
  {
    combo.check(nodes[i]);
  }
  if (!std::strcmp(which, "check"))
  {
    const double ms = timer.nsecsElapsed() / 1e6;
    sink += combo.checkedNodes().size();
    return ms;
  }
  timer.start();
  for (int r = 0; r < QueryRepeats; ++r)
  {
    sink += combo.checkedNodes().size() + combo.uncheckedNodes().size();
  }
  return timer.nsecsElapsed() / 1e6 / QueryRepeats;
}

double baseline(const char* which, int count, long& sink)
{
  vtkNew<vtkKSDLScene> scene;
  const QList<vtkKSDLNode*> nodes = makeNodes(scene, count);
  QStandardItemModel model;
  for (vtkKSDLNode* node : nodes)
  {
    QStandardItem* item = new QStandardItem(QString::fromUtf8(node->GetName()));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    item->setData(QVariant::fromValue(static_cast<void*>(node)));
    model.appendRow(item);
  }
  QComboBox combo;
  combo.setModel(&model);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < count; i += 2)
  {
    model.item(i)->setCheckState(Qt::Checked);
  }
  if (!std::strcmp(which, "check"))
  {
    return timer.nsecsElapsed() / 1e6;
  }
  timer.start();
  for (int r = 0; r < QueryRepeats; ++r)
  {
    QList<vtkKSDLNode*> checked;
    QList<vtkKSDLNode*> unchecked;
    for (int row = 0; row < model.rowCount(); ++row)
    {
      QStandardItem* item = model.item(row);
      vtkKSDLNode* node = static_cast<vtkKSDLNode*>(item->data().value<void*>());
      (item->checkState() == Qt::Checked ? checked : unchecked) << node;
    }
    sink += checked.size() + unchecked.size();
  }
  return timer.nsecsElapsed() / 1e6 / QueryRepeats;
}
} // namespace

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s <check|query|baseline-check|baseline-query> <N>\n", argv[0]);
    return 2;
  }
  const char* name = argv[1];
  const int count = std::atoi(argv[2]);
  const bool isBaseline = !std::strncmp(name, "baseline-", 9);
  const char* which = isBaseline ? name + 9 : name;
  if (std::strcmp(which, "check") && std::strcmp(which, "query"))
  {
    std::fprintf(stderr, "unknown case %s\n", name);
    return 2;
  }
  long sink = 0;
  const double ms = isBaseline ? baseline(which, count, sink) : ours(which, count, sink);
  std::printf("%s %d: %.4f ms %ld KiB\n", name, count, ms, BenchmarkPeakKiB());
  std::fprintf(stderr, "(%ld)\n", sink);
  return 0;
}
