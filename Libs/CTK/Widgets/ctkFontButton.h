#ifndef ctkFontButton_h
#define ctkFontButton_h

#include "ctkWidgetsExport.h"

#include <QFont>
#include <QPushButton>
#include <QScopedPointer>

class ctkFontButtonPrivate;

/// \brief A button showing a font (family and size by default); clicking
/// it opens a font dialog.
///
/// fontTextFormat: "fff" is replaced by the family, "sss" by the point
/// size, "www" by the weight, "biu" by the bold/italic/underline flags.
class CTKWIDGETS_EXPORT ctkFontButton : public QPushButton
{
  Q_OBJECT
  Q_PROPERTY(QFont currentFont READ currentFont WRITE setCurrentFont NOTIFY currentFontChanged USER true)
  Q_PROPERTY(QString fontTextFormat READ fontTextFormat WRITE setFontTextFormat)

public:
  explicit ctkFontButton(QWidget* parent = nullptr);
  ctkFontButton(const QFont& currentFont, QWidget* parent = nullptr);
  ~ctkFontButton() override;

  QFont currentFont() const;
  void setFontTextFormat(const QString& fontTextFormat);
  QString fontTextFormat() const;

public Q_SLOTS:
  void setCurrentFont(const QFont& newFont);
  /// Opens the font dialog.
  void browseFont();

Q_SIGNALS:
  void currentFontChanged(const QFont&);

protected:
  QScopedPointer<ctkFontButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkFontButton)
  Q_DISABLE_COPY(ctkFontButton)
};

#endif
