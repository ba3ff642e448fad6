#ifndef vtkKSDLMeasurement_h
#define vtkKSDLMeasurement_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>

/// \brief One measurement of a markup (a length, an angle): its name, its
/// value with units and a print format, and whether it is enabled and was
/// computed.
///
/// The owner computes the value and sets LastComputationResult: OK (1) with
/// a defined value, InsufficientInput when the markup lacks the points the
/// measurement needs (the value is then undefined). A disabled measurement is
/// not computed.
class KSDLCORE_EXPORT vtkKSDLMeasurement : public vtkObject
{
public:
  static vtkKSDLMeasurement* New();
  vtkTypeMacro(vtkKSDLMeasurement, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum ComputationResult
  {
    NoChange = 0,
    OK = 1,
    InsufficientInput = 2,
    InternalError = 3
  };
  static const char* GetLastComputationResultAsString(int result);

  const char* GetName() const { return this->Name.c_str(); }
  void SetName(const std::string& name);
  vtkGetMacro(Enabled, bool);
  vtkSetMacro(Enabled, bool);
  vtkBooleanMacro(Enabled, bool);
  vtkGetMacro(Value, double);
  /// Sets the value and makes it defined.
  void SetValue(double value);
  vtkGetMacro(ValueDefined, bool);
  /// Forgets the value (undefined).
  void ClearValue();
  const char* GetUnits() const { return this->Units.c_str(); }
  void SetUnits(const std::string& units);
  /// printf format of the value and its units (one double, one text).
  const char* GetPrintFormat() const { return this->PrintFormat.c_str(); }
  void SetPrintFormat(const std::string& format);
  vtkGetMacro(LastComputationResult, int);
  void SetLastComputationResult(int result);
  const char* GetLastComputationResultAsString()
  {
    return GetLastComputationResultAsString(this->LastComputationResult);
  }
  /// The value printed with its units ("12.34mm"); empty while undefined.
  std::string GetValueWithUnitsAsPrintableString() const;
  /// Name and printable value ("length: 12.34mm"), or the computation result
  /// while the value is undefined.
  std::string GetMeasurementAsPrintableString() const;

  /// Copies every property of \a source.
  void Copy(vtkKSDLMeasurement* source);

protected:
  vtkKSDLMeasurement();
  ~vtkKSDLMeasurement() override;

  std::string Name;
  bool Enabled = true;
  double Value = 0.0;
  bool ValueDefined = false;
  std::string Units;
  std::string PrintFormat = "%-#4.4g%s";
  int LastComputationResult = NoChange;

private:
  vtkKSDLMeasurement(const vtkKSDLMeasurement&) = delete;
  void operator=(const vtkKSDLMeasurement&) = delete;
};

#endif
