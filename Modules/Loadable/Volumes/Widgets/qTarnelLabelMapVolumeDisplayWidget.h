#ifndef qTarnelLabelMapVolumeDisplayWidget_h
#define qTarnelLabelMapVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelLabelMapVolumeDisplayWidgetPrivate;
class vtkKSDLLabelMapVolumeDisplayNode;
class vtkKSDLNode;
class vtkKSDLScalarVolumeNode;

/// \brief Edits how a label map is drawn: its colour table and the thickness
/// of its outline, both kept in its label map display node.
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelLabelMapVolumeDisplayWidget : public qTarnelWidget
{
  Q_OBJECT
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelLabelMapVolumeDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelLabelMapVolumeDisplayWidget() override;

  vtkKSDLScalarVolumeNode* volumeNode() const;
  /// The label map display node of the volume (null when of another kind).
  vtkKSDLLabelMapVolumeDisplayNode* volumeDisplayNode() const;
  int sliceIntersectionThickness() const;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode);
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setColorNode(vtkKSDLNode* colorNode);
  void setSliceIntersectionThickness(int thickness);

protected Q_SLOTS:
  void updateWidgetFromKSDL();

protected:
  QScopedPointer<qTarnelLabelMapVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelLabelMapVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelLabelMapVolumeDisplayWidget);
};

#endif
