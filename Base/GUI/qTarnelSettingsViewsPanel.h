#ifndef qTarnelSettingsViewsPanel_h
#define qTarnelSettingsViewsPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

class qTarnelSettingsViewsPanelPrivate;

/// \brief The "Views" page of the settings dialog: the defaults new slice
/// and 3D views start with (groups "DefaultSliceView" and "Default3DView")
/// and the multisampling level of new render views.
///
/// The panel applies only the multisampling level; the view defaults reach
/// the scene through the View Controllers module when it gets a scene.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsViewsPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QString currentMSAA READ currentMSAA WRITE setCurrentMSAA NOTIFY currentMSAAChanged)
  Q_PROPERTY(QString sliceOrientationMarkerType READ sliceOrientationMarkerType WRITE setSliceOrientationMarkerType
      NOTIFY currentSliceOrientationMarkerTypeChanged)
  Q_PROPERTY(QString sliceOrientationMarkerSize READ sliceOrientationMarkerSize WRITE setSliceOrientationMarkerSize
      NOTIFY currentSliceOrientationMarkerSizeChanged)
  Q_PROPERTY(QString sliceRulerType READ sliceRulerType WRITE setSliceRulerType NOTIFY currentSliceRulerTypeChanged)
  Q_PROPERTY(QString threeDOrientationMarkerType READ threeDOrientationMarkerType WRITE setThreeDOrientationMarkerType
      NOTIFY currentThreeDOrientationMarkerTypeChanged)
  Q_PROPERTY(QString threeDOrientationMarkerSize READ threeDOrientationMarkerSize WRITE setThreeDOrientationMarkerSize
      NOTIFY currentThreeDOrientationMarkerSizeChanged)
  Q_PROPERTY(QString threeDRulerType READ threeDRulerType WRITE setThreeDRulerType NOTIFY currentThreeDRulerTypeChanged)
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsViewsPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsViewsPanel() override;

  QString currentMSAA() const;
  QString sliceOrientationMarkerType() const;
  QString sliceOrientationMarkerSize() const;
  QString sliceRulerType() const;
  QString threeDOrientationMarkerType() const;
  QString threeDOrientationMarkerSize() const;
  QString threeDRulerType() const;

signals:
  void currentMSAAChanged(const QString&);
  void currentSliceOrientationMarkerTypeChanged(const QString&);
  void currentSliceOrientationMarkerSizeChanged(const QString&);
  void currentSliceRulerTypeChanged(const QString&);
  void currentThreeDOrientationMarkerTypeChanged(const QString&);
  void currentThreeDOrientationMarkerSizeChanged(const QString&);
  void currentThreeDRulerTypeChanged(const QString&);

public slots:
  /// Each setter selects the entry showing exactly the text, or the first.
  void setCurrentMSAA(const QString& text);
  void setSliceOrientationMarkerType(const QString& text);
  void setSliceOrientationMarkerSize(const QString& text);
  void setSliceRulerType(const QString& text);
  void setThreeDOrientationMarkerType(const QString& text);
  void setThreeDOrientationMarkerSize(const QString& text);
  void setThreeDRulerType(const QString& text);
  /// A user's choice of "patient right is screen right" shows the axes
  /// marker when no slice marker is shown yet.
  void sliceViewOrientationChangedByUser();

protected slots:
  void onMSAAChanged(const QString& text);

protected:
  QScopedPointer<qTarnelSettingsViewsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsViewsPanel);
  Q_DISABLE_COPY(qTarnelSettingsViewsPanel);
};

#endif
