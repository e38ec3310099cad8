Option Explicit
Dim a, b(3), c
a = 1 + 2 * 3 ^ 2 Mod 4 \ 2
For Each c In Array(1, "x", Now)
  If IsNumeric(c) Then a = a & c Else a = a + Len(c)
Next
Select Case a
  Case 1, 2: b(0) = "one"
  Case Else: b(1) = Left("text", 2)
End Select
Function Twice(x)
  Twice = x * 2
End Function
Class Thing
  Private FValue
  Public Property Get Value: Value = FValue: End Property
  Public Property Let Value(v): FValue = v: End Property
End Class
On Error Resume Next
Set c = New Thing
c.Value = Twice(21)
Do While a < 100: a = a + 1: Loop
With c: .Value = .Value + 1: End With
