#ifndef qKSDLSequenceBrowserPlayWidget_h
#define qKSDLSequenceBrowserPlayWidget_h

#include "qTarnelSequencesModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLSequenceBrowserPlayWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSequenceBrowserNode;

/// \brief Tape-recorder controls of a sequence browser node: first, previous,
/// play/pause, next and last item, the playback rate, looping, continuous
/// recording and a snapshot of all proxy nodes.
///
/// The widget only writes the browser node's properties and redraws when the
/// node changes; playback and recording are carried out by the Sequences
/// module. Its keyboard shortcuts work in the whole window. When several play
/// widgets are shown at once (the tool bar's and the panel's), only the one
/// shown last takes the shortcuts, so that a key press never finds two
/// shortcuts and none fires.
class QTARNELSEQUENCESMODULEWIDGETS_EXPORT qKSDLSequenceBrowserPlayWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool RecordingControlsVisible READ recordingControlsVisible WRITE setRecordingControlsVisible)
  Q_PROPERTY(QString PlayPauseShortcut READ playPauseShortcut WRITE setPlayPauseShortcut)
  Q_PROPERTY(QString PreviousFrameShortcut READ previousFrameShortcut WRITE setPreviousFrameShortcut)
  Q_PROPERTY(QString NextFrameShortcut READ nextFrameShortcut WRITE setNextFrameShortcut)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSequenceBrowserPlayWidget(QWidget* parent = nullptr);
  ~qKSDLSequenceBrowserPlayWidget() override;

  bool recordingControlsVisible() const;
  QString playPauseShortcut() const;
  QString previousFrameShortcut() const;
  QString nextFrameShortcut() const;
  Q_INVOKABLE vtkKSDLSequenceBrowserNode* ksdlSequenceBrowserNode() const;
  /// Whether this widget's keyboard shortcuts are the active ones.
  Q_INVOKABLE bool shortcutsEnabled() const;

public slots:
  void setKSDLSequenceBrowserNode(vtkKSDLSequenceBrowserNode* browserNode);
  void setKSDLSequenceBrowserNode(vtkKSDLNode* browserNode);
  void setPlaybackEnabled(bool play);
  void setRecordingEnabled(bool play);
  void setPlaybackRateFps(double playbackRateFps);
  void setPlaybackLoopEnabled(bool loopEnabled);
  void setRecordingControlsVisible(bool show);
  void setPlayPauseShortcut(QString keySequence);
  void setPreviousFrameShortcut(QString keySequence);
  void setNextFrameShortcut(QString keySequence);
  void onVcrFirst();
  void onVcrPrevious();
  void onVcrNext();
  void onVcrLast();
  void onVcrPlayPause();
  void onRecordSnapshot();

protected slots:
  void updateWidgetFromKSDL();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  QScopedPointer<qKSDLSequenceBrowserPlayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSequenceBrowserPlayWidget);
  Q_DISABLE_COPY(qKSDLSequenceBrowserPlayWidget);
};

#endif
