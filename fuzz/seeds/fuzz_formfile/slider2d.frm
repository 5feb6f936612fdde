VERSION 1.00
Begin Quillon.Form Kept
   Caption = "Kept"
   ClientWidth = 3000
   ClientHeight = 3000
   BackColor = &H8000000F&
   ForeColor = &H80000012&
   BeginProperty Font
      Name = "DejaVu Sans"
      Size = 8.25
      Weight = 400
      Charset = 0
      Italic = 0
      Underline = 0
      Strikethrough = 0
   EndProperty
   Begin ZB2SLID.ZB2SlidCtrl.1 Pad
      Left = 150
      Top = 150
      Width = 1500
      Height = 1200
      _Version = 65536
      BackColor = &H8000000F&
      ForeColor = &H80000012&
      Enabled = -1
      Appearance = 1
      MousePointer = 0
      xmin = 5
      ymin = 10
      xmax = 300
      ymax = 40
      xValue = 120
      yValue = 30
      xLargeUp = 7
      yLargeUp = 8
      xLargeDown = 9
      yLargeDown = 11
      xSmallUp = 2
      ySmallUp = 3
      xSmallDown = 4
      ySmallDown = 6
      MouseAction = 1
      Autosize = 0
      WallPaper = 2
   End
End
