-- Code-behind of the gallery: every control does something when used.

function Gallery_Load()
  Gallery.caption = "Quillon controls: " .. #Gallery:controls() .. " on show"
end

-- Clicking a shape turns it into the next shape and toggles its fill.
function Shapes_Click(index)
  local s = Shapes[index]
  s.Shape = (s.Shape + 1) % 3
  s.Value = s.Value + 1
end

-- The panel shows what is typed into it; Escape clears it.
function Panel_KeyDown(keyCode, shift)
  if keyCode == 27 then Panel.Typed = "" end
end

function Panel_KeyPress(keyAscii)
  if keyAscii >= 97 and keyAscii <= 122 then return keyAscii - 32 end   -- typed letters shout
end

function Panel_Click()
  Plain.Hour = (Plain.Hour + 1) % 24
  Plain.Caption = ("windowless, hour %d"):format(Plain.Hour)
end

-- The digital clock's minute turning over puts the time into the form's caption.
function DigitalClock_ChangeMinute()
  Gallery.caption = ("Quillon controls at %02d:%02d"):format(DigitalClock.Hour, DigitalClock.Minute)
end

-- The marquee cycles three pictures under its scrolling caption; the animation's frames are loaded
-- here, and it counts its laps (PlayEnd) in its caption.
do
  local pictures = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "pictures/"
  Ticker.Picture1 = app.loadPicture(pictures .. "ticker1.bmp")
  Ticker.Picture2 = app.loadPicture(pictures .. "ticker2.bmp")
  Ticker.Picture3 = app.loadPicture(pictures .. "ticker3.bmp")
  for i = 0, 7 do Film:set("Picture", i, app.loadPicture(pictures .. ("ball%d.bmp"):format(i))) end
  Film.Play = _Start
end

local laps = 0
function Film_PlayEnd()
  laps = laps + 1
  Film.Caption = "laps: " .. laps
end
