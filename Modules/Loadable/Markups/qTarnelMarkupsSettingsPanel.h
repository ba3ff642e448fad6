#ifndef qTarnelMarkupsSettingsPanel_h
#define qTarnelMarkupsSettingsPanel_h

#include "qTarnelMarkupsModuleExport.h"

#include <ctkSettingsPanel.h>

#include <QColor>
#include <QScopedPointer>

class qTarnelMarkupsSettingsPanelPrivate;
class vtkTarnelMarkupsLogic;

/// \brief The "Markups" page of the settings dialog: the default glyph type,
/// selected, unselected and active colours, glyph scale, text scale and
/// opacity of new markups (keys of the group "Markups" of the user
/// settings). Once the page has the markups logic, its properties are bound
/// to their keys and every edit also reaches the logic's default markups
/// display node, so that the next markups made take it.
class QTARNELMARKUPSMODULE_EXPORT qTarnelMarkupsSettingsPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QString defaultGlyphType READ defaultGlyphType WRITE setDefaultGlyphType NOTIFY defaultGlyphTypeChanged)
  Q_PROPERTY(QColor defaultUnselectedColor READ defaultUnselectedColor WRITE setDefaultUnselectedColor NOTIFY
      defaultUnselectedColorChanged)
  Q_PROPERTY(QColor defaultSelectedColor READ defaultSelectedColor WRITE setDefaultSelectedColor NOTIFY
      defaultSelectedColorChanged)
  Q_PROPERTY(
    QColor defaultActiveColor READ defaultActiveColor WRITE setDefaultActiveColor NOTIFY defaultActiveColorChanged)
  Q_PROPERTY(double defaultGlyphScale READ defaultGlyphScale WRITE setDefaultGlyphScale NOTIFY defaultGlyphScaleChanged)
  Q_PROPERTY(double defaultTextScale READ defaultTextScale WRITE setDefaultTextScale NOTIFY defaultTextScaleChanged)
  Q_PROPERTY(double defaultOpacity READ defaultOpacity WRITE setDefaultOpacity NOTIFY defaultOpacityChanged)

public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelMarkupsSettingsPanel(QWidget* parent = nullptr);
  ~qTarnelMarkupsSettingsPanel() override;

  /// Keeps the logic and binds the seven properties to their keys.
  Q_INVOKABLE void setMarkupsLogic(vtkTarnelMarkupsLogic* logic);
  Q_INVOKABLE vtkTarnelMarkupsLogic* markupsLogic() const;

  /// The selected entry's text (empty when none is selected).
  QString defaultGlyphType() const;
  QColor defaultUnselectedColor() const;
  QColor defaultSelectedColor() const;
  QColor defaultActiveColor() const;
  double defaultGlyphScale() const;
  double defaultTextScale() const;
  double defaultOpacity() const;

public Q_SLOTS:
  /// Selects the entry of exactly this text; unknown texts change nothing.
  void setDefaultGlyphType(const QString& type);
  void setDefaultUnselectedColor(const QColor& color);
  void setDefaultSelectedColor(const QColor& color);
  void setDefaultActiveColor(const QColor& color);
  void setDefaultGlyphScale(double scale);
  void setDefaultTextScale(double scale);
  void setDefaultOpacity(double scale);

Q_SIGNALS:
  void defaultGlyphTypeChanged(const QString&);
  void defaultUnselectedColorChanged(const QColor&);
  void defaultSelectedColorChanged(const QColor&);
  void defaultActiveColorChanged(const QColor&);
  void defaultGlyphScaleChanged(double);
  void defaultTextScaleChanged(double);
  void defaultOpacityChanged(double);

protected Q_SLOTS:
  /// Emits defaultGlyphTypeChanged with the selected entry's text.
  void onDefaultGlyphTypeChanged(int);
  void onDefaultSelectedColorChanged(const QColor&);
  void onDefaultUnselectedColorChanged(const QColor&);
  void onDefaultActiveColorChanged(const QColor&);
  void onDefaultGlyphScaleChanged(double);
  void onDefaultTextScaleChanged(double);
  void onDefaultOpacityChanged(double);

protected:
  QScopedPointer<qTarnelMarkupsSettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMarkupsSettingsPanel);
  Q_DISABLE_COPY(qTarnelMarkupsSettingsPanel);
};

#endif
