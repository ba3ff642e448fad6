/*
 * Wraps the node writer's own write in a progress dialog. It first makes sure that the node has a
 * storage node, observes that node's progress events, lets the superclass write, and then stops
 * observing.
 */
#include "qTarnelSceneViewsWriter.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>

#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace
{
// Turns a fraction into percent, kept within 0 to 99: 0.42 gives 42 and 1.0 gives 99, so the bar
// is never full while the write is still running.
void ShowProgress(vtkObject*, unsigned long, void* clientData, void* callData)
{
  auto* dialog = static_cast<QPointer<QProgressDialog>*>(clientData);
  const double* fraction = static_cast<const double*>(callData);
  // The guarded pointer is empty when no dialog was made, and the event is then ignored.
  if (dialog && *dialog && fraction)
  {
    (*dialog)->setValue(std::max(0, std::min(99, static_cast<int>(*fraction * 100.0))));
  }
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSceneViewsWriter::qTarnelSceneViewsWriter(QObject* parent)
  : Superclass("SceneViews", QString("SceneViewFile"), QStringList() << "vtkKSDLSceneViewNode", true, parent)
{
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsWriter::~qTarnelSceneViewsWriter() = default;

//-----------------------------------------------------------------------------
bool qTarnelSceneViewsWriter::write(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLStorableNode* node =
    vtkKSDLStorableNode::SafeDownCast(this->getNodeByID(properties.value("nodeID").toString().toUtf8().constData()));
  // Made before the superclass writes, so that there is a storage node to observe. It is null for
  // a node that this writer cannot write.
  vtkKSDLStorageNode* storage = node && this->canWriteObjectConfidence(node) > 0.0
                                  ? qTarnelCoreIOManager::createAndAddDefaultStorageNode(node)
                                  : nullptr;
  // The progress shows only when the write lasts longer than a second.
  QPointer<QProgressDialog> dialog;
  // Owns the dialog and removes it on return.
  std::unique_ptr<QProgressDialog> owned;
  // Widgets need a QApplication; under a plain QCoreApplication the write runs without a dialog.
  if (storage && qobject_cast<QApplication*>(QCoreApplication::instance()))
  {
    qTarnelApplication* app = qTarnelApplication::application();
    owned.reset(
      new QProgressDialog(tr("Saving scene view %1...").arg(QString::fromUtf8(node->GetName() ? node->GetName() : "")),
        QString(), 0, 100, app ? app->mainWindow() : nullptr));
    owned->setObjectName("SceneViewSaveProgress");
    owned->setWindowTitle(tr("Saving scene views"));
    owned->setWindowModality(Qt::WindowModal);
    owned->setCancelButton(nullptr);
    owned->setMinimumDuration(1000);
    owned->setAutoClose(false);
    owned->setAutoReset(false);
    owned->setValue(0);
    dialog = owned.get();
  }
  vtkNew<vtkCallbackCommand> command;
  command->SetCallback(ShowProgress);
  // The callback gets the address of a local variable, so the observer has to be removed before
  // this method returns.
  command->SetClientData(&dialog);
  const unsigned long tag = storage ? storage->AddObserver(vtkCommand::ProgressEvent, command) : 0;
  // Runs in every case, so the superclass decides the result even without a storage node.
  const bool written = this->Superclass::write(properties);
  if (storage)
  {
    storage->RemoveObserver(tag);
  }
  return written;
}
