// Adds N nodes to a scene watched by a scene model and a node combo box and
// prints the elapsed milliseconds.
//   SceneModelBenchmark <count> [scene-only]
// With "scene-only" no model or combo box watches the scene (the baseline
// of the scene library itself).

#include "qKSDLNodeComboBox.h"
#include "qKSDLSceneModel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (count <= 0)
  {
    std::fprintf(stderr, "SceneModelBenchmark: the node count must be a positive number\n");
    return 1;
  }
  const bool sceneOnly = argc > 2 && QString(argv[2]) == "scene-only";
  vtkNew<vtkKSDLScene> scene;
  qKSDLSceneModel model;
  qKSDLNodeComboBox comboBox;
  if (!sceneOnly)
  {
    model.setKSDLScene(scene);
    comboBox.setNodeTypes(QStringList() << "vtkKSDLTextNode");
    comboBox.setNoneEnabled(true);
    comboBox.setKSDLScene(scene);
  }

  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < count; ++i)
  {
    vtkNew<vtkKSDLTextNode> node;
    node->SetName("Text");
    scene->AddNode(node);
  }
  const qint64 elapsed = timer.nsecsElapsed();
  if (!sceneOnly && (comboBox.nodeCount() != count || model.ksdlSceneItem()->rowCount() != count))
  {
    std::fprintf(stderr, "SceneModelBenchmark: the selectors list %d and %d nodes instead of %d\n",
      comboBox.nodeCount(), model.ksdlSceneItem()->rowCount(), count);
    return 1;
  }
  std::printf("%d nodes: %.3f ms\n", count, elapsed / 1.0e6);
  return 0;
}
