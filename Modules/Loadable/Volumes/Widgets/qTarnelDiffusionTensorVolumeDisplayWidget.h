#ifndef qTarnelDiffusionTensorVolumeDisplayWidget_h
#define qTarnelDiffusionTensorVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

#include <vector>

class qTarnelDiffusionTensorVolumeDisplayWidgetPrivate;
class vtkKSDLDiffusionTensorVolumeDisplayNode;
class vtkKSDLDiffusionTensorVolumeNode;
class vtkKSDLGlyphableVolumeSliceDisplayNode;
class vtkKSDLNode;

/// \brief Edits how a diffusion-tensor volume is drawn: the scalar invariant
/// shown and its colour mapping (an embedded scalar volume display widget),
/// and the tensor glyphs of the red, yellow and green slice views. The glyph
/// editor edits the red view's glyph display node; the yellow and green ones
/// follow it (all but their visibility).
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelDiffusionTensorVolumeDisplayWidget : public qTarnelWidget
{
  Q_OBJECT
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelDiffusionTensorVolumeDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelDiffusionTensorVolumeDisplayWidget() override;

  vtkKSDLDiffusionTensorVolumeNode* volumeNode() const;
  /// The volume's diffusion-tensor display node (null when none or another kind).
  vtkKSDLDiffusionTensorVolumeDisplayNode* volumeDisplayNode() const;
  /// The glyph display nodes of the slice views (red, yellow, green), empty
  /// without a diffusion-tensor display node.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> sliceDisplayNodes() const;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLDiffusionTensorVolumeNode* volumeNode);
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setVolumeScalarInvariant(int scalarInvariant);
  void setRedSliceVisible(bool visible);
  void setYellowSliceVisible(bool visible);
  void setGreenSliceVisible(bool visible);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void synchronizeSliceDisplayNodes();

protected:
  QScopedPointer<qTarnelDiffusionTensorVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDiffusionTensorVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelDiffusionTensorVolumeDisplayWidget);
};

#endif
