#ifndef ctkColorDialog_h
#define ctkColorDialog_h

#include "ctkWidgetsExport.h"

#include <QColorDialog>
#include <QScopedPointer>

#include <functional>

class ctkColorDialogPrivate;

/// \brief A colour dialog with extra tabs next to the standard chooser.
///
/// Widgets registered with insertDefaultTab() appear as tabs of every
/// dialog opened afterwards; their colour signal sets the dialog's colour
/// and their name signal its colour name (see getColorName()).
///
/// getColor() opens the dialog modally unless a colour provider is
/// installed (setColorProvider()), which then answers instead: tests and
/// scripted sessions use it to choose a colour without a modal loop.
class CTKWIDGETS_EXPORT ctkColorDialog : public QColorDialog
{
  Q_OBJECT
  Q_PROPERTY(QString colorName READ colorName WRITE setColorName NOTIFY colorNameChanged)

public:
  using ColorProvider = std::function<QColor(const QColor& initial, QWidget* parent, const QString& title,
    QColorDialog::ColorDialogOptions options)>;

  explicit ctkColorDialog(QWidget* parent = nullptr);
  explicit ctkColorDialog(const QColor& initial, QWidget* parent = nullptr);
  ~ctkColorDialog() override;

  /// Adds a tab; index -1 appends. The widget is shown in this dialog only.
  void insertTab(int tabIndex, QWidget* widget, const QString& label);
  void removeTab(int index);
  void setCurrentTab(int index);
  int indexOf(QWidget* widget) const;
  QWidget* widget(int index) const;

  QString colorName() const;

  /// Registers a tab that every dialog opened with getColor() shows.
  /// colorSignal and nameSignal are SIGNAL() strings ("2colorSelected(QColor)"),
  /// either may be null.
  static void insertDefaultTab(int tabIndex, QWidget* widget, const QString& label, const char* colorSignal = nullptr,
    const char* nameSignal = nullptr);

  /// Opens a dialog (or asks the provider) and returns the chosen colour,
  /// an invalid colour when cancelled.
  static QColor getColor(const QColor& initial, QWidget* parent, const QString& title = QString(),
    ColorDialogOptions options = ColorDialogOptions());
  /// The colour name chosen in the last getColor() (empty when none).
  static QString getColorName();
  /// The provider that answers getColor() instead of a dialog; a null
  /// function restores the dialog.
  static void setColorProvider(ColorProvider provider);
  static ColorProvider colorProvider();
  /// Lets a provider report the name of the colour it chose.
  static void setLastColorName(const QString& name);

public Q_SLOTS:
  void setColor(const QColor& color);
  void setColorName(const QString& name);

Q_SIGNALS:
  void colorNameChanged(const QString& name);

protected Q_SLOTS:
  void resetColorName();

protected:
  QScopedPointer<ctkColorDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkColorDialog)
  Q_DISABLE_COPY(ctkColorDialog)
};

#endif
