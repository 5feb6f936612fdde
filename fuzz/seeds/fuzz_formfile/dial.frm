VERSION 1.00
Begin Quillon.Form Saved
   Caption = "Saved"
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
   Begin KVDIAL.KvDialCtrl.1 Dial1
      Left = 150
      Top = 150
      Width = 1500
      Height = 1500
      _Version = 65536
      BackColor = &H8000000F&
      BeginProperty Font
         Name = "DejaVu Sans"
         Size = 8.25
         Weight = 400
         Charset = 0
         Italic = 0
         Underline = 0
         Strikethrough = 0
      EndProperty
      Enabled = -1
      Caption = "Volume"
      AutoSize = 0
      BorderColor = 1122867
      BorderStyle = 2
      DialBorderColor = 0
      DialBorderStyle = 0
      DialColor = 16776960
      DialRadius = 70
      DialVisible = -1
      Direction = 1
      IndicatorColor = 49152
      IndicatorInner = 20
      IndicatorOuter = 80
      IndicatorStyle = 2
      MaxDegrees = 720
      MaxValue = 109
      MinDegrees = 0
      MinValue = 10
      NeedleWidth = 1
      PicAlignment = 0
      PicVAlignment = 0
      ReadOnly = 0
      Steps = 50
      TextColor = 0
      TickMarkColor = 8421504
      TickMarkInner = 90
      TickMarkOuter = 100
      TickMarkWidth = 1
      Ticks = 24
      Value = 80
      WallPaper = 0
      WrapAround = -1
      MousePointer = 0
   End
End
