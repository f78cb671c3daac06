Private Sub Foo(x)
  y = 1 ' comment
  Exit Sub
End Sub
Function G()
End Function
