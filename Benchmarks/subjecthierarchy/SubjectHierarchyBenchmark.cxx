// Builds a DICOM-like subject hierarchy of N items (patients, each with three
// studies of 32 series; every series item has a volume node) and times one
// case, printing "<case> <N>: <ms> ms <peak KiB> KiB".
//
//   SubjectHierarchyBenchmark <case> <N>
//
// Cases:
//   model            the subject hierarchy model mirrors the scene
//   view             a shown tree view (model, filter proxy, row buttons)
//   filter           a name-filter change on a shown tree view
//   rename           one node renamed in a shown, expanded tree view, until
//                    the view has drawn the new name (the mean of 20)
//   expand           expand-all of a shown tree view, drawn
//   baseline-model   a QStandardItemModel of the same tree, six cells a row
//   baseline-view    that model in a shown QTreeView, expanded
//   baseline-filter  a name-filter change through a recursively filtering
//                    QSortFilterProxyModel on that model, in a shown QTreeView
//   baseline-rename  one item's text changed in that model, in a shown,
//                    expanded QTreeView, drawn (the mean of 20)
//   baseline-expand  expand-all of that model in a shown QTreeView, drawn

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkNew.h>

#include "BenchmarkPeakMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
/// The tree: items are created in depth-first order until N are there.
void buildHierarchy(vtkKSDLScene* scene, vtkKSDLSubjectHierarchyNode* shNode, int count)
{
  int made = 0;
  for (int patient = 0; made < count; ++patient)
  {
    const vtkIdType patientItem =
      shNode->CreateHierarchyItem(shNode->GetSceneItemID(), "Patient " + std::to_string(patient), "Patient");
    ++made;
    for (int study = 0; study < 3 && made < count; ++study)
    {
      const vtkIdType studyItem = shNode->CreateHierarchyItem(patientItem, "Study " + std::to_string(study), "Study");
      ++made;
      for (int series = 0; series < 32 && made < count; ++series)
      {
        vtkNew<vtkKSDLScalarVolumeNode> volume;
        volume->SetName(("Series " + std::to_string(series) + " of study " + std::to_string(study)).c_str());
        scene->AddNode(volume);
        shNode->CreateItem(studyItem, volume);
        ++made;
      }
    }
  }
}

/// What a user's own model of the hierarchy holds: for each item a row with
/// its name and icon, description, eye icon, colour, transform icon and ID.
void fillBaseline(QStandardItem* parent, vtkKSDLSubjectHierarchyNode* shNode, vtkIdType parentID, const QIcon& icon)
{
  std::vector<vtkIdType> children;
  shNode->GetItemChildren(parentID, children);
  for (vtkIdType childID : children)
  {
    QList<QStandardItem*> row;
    QStandardItem* name = new QStandardItem(icon, QString::fromStdString(shNode->GetItemName(childID)));
    name->setData(static_cast<qlonglong>(childID), Qt::UserRole + 1);
    vtkKSDLNode* node = shNode->GetItemDataNode(childID);
    row << name << new QStandardItem(node && node->GetDescription() ? node->GetDescription() : "")
        << new QStandardItem(icon, QString()) << new QStandardItem(QString()) << new QStandardItem(icon, QString())
        << new QStandardItem(node ? node->GetID() : "");
    parent->appendRow(row);
    fillBaseline(name, shNode, childID, icon);
  }
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: SubjectHierarchyBenchmark <case> <count>\n");
    return 1;
  }
  const char* mode = argv[1];
  const int count = std::atoi(argv[2]);
  if (count <= 0)
  {
    std::fprintf(stderr, "SubjectHierarchyBenchmark: the item count must be a positive number\n");
    return 1;
  }

  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  qTarnelSubjectHierarchyPluginHandler::instance()->setKSDLScene(scene);
  buildHierarchy(scene, shNode, count);
  if (shNode->GetNumberOfItems() != count + 1)
  {
    std::fprintf(stderr, "SubjectHierarchyBenchmark: %d items made instead of %d\n", shNode->GetNumberOfItems() - 1,
      count);
    return 1;
  }
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::gray);
  const QIcon icon(pixmap);
  // Matches one series name in 32 (every "Series 7 of ...").
  const QString filterText = "series 7 ";

  QElapsedTimer timer;
  qint64 elapsed = 0;
  bool checked = false;
  if (!std::strcmp(mode, "model"))
  {
    qKSDLSubjectHierarchyModel model;
    timer.start();
    model.setKSDLScene(scene);
    elapsed = timer.nsecsElapsed();
    checked =
      model.indexFromSubjectHierarchyItem(shNode->GetItemByPositionUnderParent(shNode->GetSceneItemID(), 0)).isValid();
  }
  else if (!std::strcmp(mode, "baseline-model"))
  {
    QStandardItemModel model;
    model.setColumnCount(6);
    timer.start();
    fillBaseline(model.invisibleRootItem(), shNode, shNode->GetSceneItemID(), icon);
    elapsed = timer.nsecsElapsed();
    checked = model.rowCount() > 0;
  }
  else if (!std::strcmp(mode, "rename") || !std::strcmp(mode, "expand"))
  {
    qKSDLSubjectHierarchyTreeView view;
    view.resize(600, 800);
    view.show();
    view.setKSDLScene(scene);
    QCoreApplication::processEvents();
    if (!std::strcmp(mode, "expand"))
    {
      view.collapseAll();
      QCoreApplication::processEvents();
      timer.start();
      view.expandAll();
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
      checked = view.displayedItemCount() > 0;
    }
    else
    {
      view.expandAll();
      QCoreApplication::processEvents();
      // A series item near the top, which the view shows.
      const vtkIdType patientItem = shNode->GetItemByPositionUnderParent(shNode->GetSceneItemID(), 0);
      const vtkIdType studyItem = shNode->GetItemByPositionUnderParent(patientItem, 0);
      vtkKSDLNode* node = shNode->GetItemDataNode(shNode->GetItemByPositionUnderParent(studyItem, 1));
      const int renames = 20;
      timer.start();
      for (int i = 0; i < renames; ++i)
      {
        node->SetName(("Renamed " + std::to_string(i)).c_str());
        view.viewport()->repaint();
        QCoreApplication::processEvents();
      }
      elapsed = timer.nsecsElapsed() / renames;
      checked =
        view.model()
          ->match(view.model()->index(0, 0), Qt::DisplayRole, "Renamed 19", 1, Qt::MatchRecursive | Qt::MatchExactly)
          .size() == 1;
    }
  }
  else if (!std::strcmp(mode, "baseline-rename") || !std::strcmp(mode, "baseline-expand"))
  {
    QStandardItemModel model;
    model.setColumnCount(6);
    QTreeView view;
    view.resize(600, 800);
    view.show();
    fillBaseline(model.invisibleRootItem(), shNode, shNode->GetSceneItemID(), icon);
    view.setModel(&model);
    QCoreApplication::processEvents();
    if (!std::strcmp(mode, "baseline-expand"))
    {
      timer.start();
      view.expandAll();
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
      checked = model.rowCount() > 0;
    }
    else
    {
      view.expandAll();
      QCoreApplication::processEvents();
      QStandardItem* item = model.item(0)->child(0)->child(1);
      const int renames = 20;
      timer.start();
      for (int i = 0; i < renames; ++i)
      {
        item->setText(QString("Renamed %1").arg(i));
        view.viewport()->repaint();
        QCoreApplication::processEvents();
      }
      elapsed = timer.nsecsElapsed() / renames;
      checked = item->text() == "Renamed 19";
    }
  }
  else if (!std::strcmp(mode, "view") || !std::strcmp(mode, "filter"))
  {
    qKSDLSubjectHierarchyTreeView view;
    view.resize(600, 800);
    view.show();
    timer.start();
    view.setKSDLScene(scene);
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    if (!std::strcmp(mode, "filter"))
    {
      timer.start();
      view.setNameFilter(filterText);
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
    }
    checked = view.displayedItemCount() > 0;
  }
  else if (!std::strcmp(mode, "baseline-view") || !std::strcmp(mode, "baseline-filter"))
  {
    QStandardItemModel model;
    model.setColumnCount(6);
    QSortFilterProxyModel proxy;
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTreeView view;
    view.resize(600, 800);
    view.show();
    timer.start();
    fillBaseline(model.invisibleRootItem(), shNode, shNode->GetSceneItemID(), icon);
    proxy.setSourceModel(&model);
    view.setModel(&proxy);
    view.expandToDepth(4);
    QCoreApplication::processEvents();
    elapsed = timer.nsecsElapsed();
    if (!std::strcmp(mode, "baseline-filter"))
    {
      timer.start();
      proxy.setFilterFixedString(filterText);
      QCoreApplication::processEvents();
      elapsed = timer.nsecsElapsed();
    }
    checked = proxy.rowCount() > 0;
  }
  else
  {
    std::fprintf(stderr, "SubjectHierarchyBenchmark: unknown case %s\n", mode);
    return 1;
  }
  if (!checked)
  {
    std::fprintf(stderr, "SubjectHierarchyBenchmark: case %s shows no rows\n", mode);
    return 1;
  }
  std::printf("%s %d: %.3f ms %ld KiB\n", mode, count, elapsed / 1.0e6, BenchmarkPeakKiB());
  return 0;
}
