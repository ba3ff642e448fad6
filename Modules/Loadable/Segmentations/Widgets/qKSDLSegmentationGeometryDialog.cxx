/*
 * Runs a modal window around the geometry widget and applies its result to the segmentation node
 * once the user accepts. The public class is a plain QObject, while its private part is the actual
 * QDialog and holds the buttons, the node and the resampling choice. Construction hands the node
 * to the embedded widget, callers may then switch editing and resampling, and exec() shows the
 * window and writes to the node only if it was accepted with editing enabled.
 */
#include "qKSDLSegmentationGeometryDialog.h"

#include "qKSDLSegmentationGeometryWidget.h"

#include <qTarnelApplication.h>

#include <vtkKSDLSegmentationNode.h>

#include <vtkWeakPointer.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

//----------------------------------------------------------------------------
class qKSDLSegmentationGeometryDialogPrivate : public QDialog
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationGeometryDialog);

protected:
  qKSDLSegmentationGeometryDialog* const q_ptr;

public:
  qKSDLSegmentationGeometryDialogPrivate(qKSDLSegmentationGeometryDialog& object)
    : q_ptr(&object)
  {
  }
  void init();

  vtkKSDLSegmentationNode* SegmentationNode = nullptr;
  bool ResampleLabelmaps = false;
  qKSDLSegmentationGeometryWidget* GeometryWidget = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

void qKSDLSegmentationGeometryDialogPrivate::init()
{
  // This class has no Q_OBJECT, so its inherited tr() would look texts up under QDialog; the
  // public class supplies the matching context.
  this->setWindowTitle(qKSDLSegmentationGeometryDialog::tr("Segmentation geometry"));
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->setContentsMargins(4, 4, 4, 6);
  this->GeometryWidget = new qKSDLSegmentationGeometryWidget(this);
  layout->addWidget(this->GeometryWidget);
  QHBoxLayout* buttons = new QHBoxLayout();
  buttons->setSpacing(4);
  buttons->setContentsMargins(4, 0, 4, 0);
  this->OKButton = new QPushButton(qKSDLSegmentationGeometryDialog::tr("OK"), this);
  this->OKButton->setObjectName("OKButton");
  buttons->addWidget(this->OKButton);
  this->CancelButton = new QPushButton(qKSDLSegmentationGeometryDialog::tr("Cancel"), this);
  this->CancelButton->setObjectName("CancelButton");
  buttons->addWidget(this->CancelButton);
  layout->addLayout(buttons);
  QObject::connect(this->OKButton, SIGNAL(clicked()), this, SLOT(accept()));
  QObject::connect(this->CancelButton, SIGNAL(clicked()), this, SLOT(reject()));
  this->GeometryWidget->setSegmentationNode(this->SegmentationNode);
  // Editing starts disabled in the widget, so Cancel stays hidden until setEditEnabled(true).
  this->CancelButton->setVisible(this->GeometryWidget->editEnabled());
}

//----------------------------------------------------------------------------
qKSDLSegmentationGeometryDialog::qKSDLSegmentationGeometryDialog(vtkKSDLSegmentationNode* segmentationNode,
  QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationGeometryDialogPrivate(*this))
{
  Q_D(qKSDLSegmentationGeometryDialog);
  // init() passes this node to the geometry widget, so it must be stored first;
  // setResampleLabelmaps() below in turn needs the OK button that init() creates.
  d->SegmentationNode = segmentationNode;
  d->init();
  this->setResampleLabelmaps(false);
}

// Defined here, where the private class is complete, because QScopedPointer needs the full type to
// delete it.
qKSDLSegmentationGeometryDialog::~qKSDLSegmentationGeometryDialog() = default;

//----------------------------------------------------------------------------
bool qKSDLSegmentationGeometryDialog::editEnabled() const
{
  Q_D(const qKSDLSegmentationGeometryDialog);
  return d->GeometryWidget->editEnabled();
}

void qKSDLSegmentationGeometryDialog::setEditEnabled(bool aEditEnabled)
{
  Q_D(qKSDLSegmentationGeometryDialog);
  d->GeometryWidget->setEditEnabled(aEditEnabled);
  d->CancelButton->setVisible(aEditEnabled);
}

bool qKSDLSegmentationGeometryDialog::resampleLabelmaps() const
{
  Q_D(const qKSDLSegmentationGeometryDialog);
  return d->ResampleLabelmaps;
}

void qKSDLSegmentationGeometryDialog::setResampleLabelmaps(bool aResampleLabelmaps)
{
  Q_D(qKSDLSegmentationGeometryDialog);
  d->ResampleLabelmaps = aResampleLabelmaps;
  d->OKButton->setToolTip(aResampleLabelmaps ? tr("Set reference image geometry and resample all segment labelmaps")
                                             : tr("Set reference image geometry (do not resample)"));
}

//----------------------------------------------------------------------------
bool qKSDLSegmentationGeometryDialog::exec()
{
  Q_D(qKSDLSegmentationGeometryDialog);
  d->GeometryWidget->setSegmentationNode(d->SegmentationNode);
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  // setParent() without flags would turn the dialog into an embedded child, so the window flags
  // are saved here and passed on at both reparentings.
  const Qt::WindowFlags flags = d->windowFlags();
  if (mainWindow)
  {
    d->setParent(mainWindow, flags);
  }
  const bool accepted = d->QDialog::exec() == QDialog::Accepted;
  // The window stays this object's own: it is never deleted with the main
  // window.
  if (mainWindow)
  {
    d->setParent(nullptr, flags);
  }
  if (accepted)
  {
    vtkWeakPointer<vtkKSDLSegmentationNode> node = d->SegmentationNode;
    // Groups both steps below into one modification. The geometry widget refreshes on the node's
    // ModifiedEvent and resets its computed geometry, which the resampling step still needs after
    // the reference geometry was stored.
    const int wasModifying = node ? node->StartModify() : 0;
    // With editing off, OK just closes the window: the node is left alone although exec() still
    // returns true.
    if (d->GeometryWidget->editEnabled())
    {
      d->GeometryWidget->setReferenceImageGeometryForSegmentationNode();
      if (d->ResampleLabelmaps)
      {
        d->GeometryWidget->resampleLabelmapsInSegmentationNode();
      }
    }
    if (node)
    {
      node->EndModify(wasModifying);
    }
  }
  return accepted;
}
