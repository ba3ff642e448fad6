#ifndef qTarnelIOOptions_h
#define qTarnelIOOptions_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelIO.h"

#include <QScopedPointer>

class qTarnelIOOptionsPrivate;

/// \brief The options of a reader or a writer, as properties.
///
/// Not a QObject. Starts with no properties and not valid; updateValid()
/// refreshes the valid flag from isValid(). Subclasses (the option widgets)
/// pass a private part of their own that extends this one.
class QTARNELBASEQTCORE_EXPORT qTarnelIOOptions
{
public:
  qTarnelIOOptions();
  virtual ~qTarnelIOOptions();

  /// Whether the options make a usable request: true when the properties are not empty.
  virtual bool isValid() const;
  /// Stores the result of isValid() as the valid flag.
  virtual void updateValid();

  /// The options as properties.
  const qTarnelIO::IOProperties& properties() const;
  /// The flag last stored by updateValid().
  bool validFlag() const;

protected:
  explicit qTarnelIOOptions(qTarnelIOOptionsPrivate* pimpl);
  QScopedPointer<qTarnelIOOptionsPrivate> d_ptr;
  // Subclasses reach the properties through d_func().
  Q_DECLARE_PRIVATE(qTarnelIOOptions);

private:
  Q_DISABLE_COPY(qTarnelIOOptions);
};

#endif
