#ifndef qKSDLSegmentationGeometryDialog_h
#define qKSDLSegmentationGeometryDialog_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <QObject>
#include <QScopedPointer>

class qKSDLSegmentationGeometryDialogPrivate;
class vtkKSDLSegmentationNode;

/// \brief Modal window (OK, and Cancel while editing) around the
/// segmentation geometry widget. OK with editing enabled stores the new
/// reference geometry in the segmentation and, on request, resamples its
/// labelmaps to it, in one modification of the node.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationGeometryDialog : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool editEnabled READ editEnabled WRITE setEditEnabled)
  Q_PROPERTY(bool resampleLabelmaps READ resampleLabelmaps WRITE setResampleLabelmaps)

public:
  typedef QObject Superclass;
  qKSDLSegmentationGeometryDialog(vtkKSDLSegmentationNode* segmentationNode, QObject* parent = nullptr);
  ~qKSDLSegmentationGeometryDialog() override;

  bool editEnabled() const;
  bool resampleLabelmaps() const;

  /// Runs the window modally; true when it was accepted.
  virtual bool exec();
  Q_INVOKABLE bool execDialog() { return this->exec(); }

public slots:
  void setEditEnabled(bool aEditEnabled);
  void setResampleLabelmaps(bool aResampleLabelmaps);

protected:
  QScopedPointer<qKSDLSegmentationGeometryDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationGeometryDialog);
  Q_DISABLE_COPY(qKSDLSegmentationGeometryDialog);
};

#endif
