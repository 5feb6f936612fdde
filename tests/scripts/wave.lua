-- The wave player: slots and their range, refusals of missing files and of files that are no sound,
-- a queue played in order on the clock, WaveStop cutting it, saving only the slots set, and hidden at
-- run time.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local sounds = dofile(here .. "support/sounds.lua")
sounds.clear()

local long = sounds.wav(check.scratch("long.wav"), 200)
local short = sounds.wav(check.scratch("short.wav"), 100)
local text = check.scratch("notes.txt")
local out = assert(io.open(text, "w"))
out:write("not a sound\n")
out:close()

local GREY = 0xC0C0C0
local f = app.form{name = "Sounds", width = 3000, height = 1500}
local w = f:add("KVWAVE.KvwaveCtrl.1", "Wave", {left = 0, top = 0, width = 480, height = 480})
f:show()
app.pump()
check.eq(f:pixel(24, 24), GREY, "invisible at run time")

check.eq(w.Playing, -1, "idle")
check.eq(w:get("WaveFile", 3), "", "slots start empty")
for _, i in ipairs{-1, 256} do
  check.errorNumber(function() w:set("WaveFile", i, long) end, 381, "WaveFile(" .. i .. ") set")
  check.errorNumber(function() return w:get("WaveFile", i) end, 381, "WaveFile(" .. i .. ") read")
  check.errorNumber(function() w:Play(i) end, 381, "Play(" .. i .. ")")
end

w:set("WaveFile", 0, long)
w:set("WaveFile", 1, short)
w:set("WaveFile", 2, check.scratch("nowhere.wav"))
w:set("WaveFile", 3, text)
w:set("WaveFile", 255, short)
check.eq(w:get("WaveFile", 255), short, "the last slot")
check.errorNumber(function() w:Play(2) end, 53, "a missing file")
check.errorNumber(function() w:Play(3) end, 321, "a file that is no sound")
check.errorNumber(function() w:Play(4) end, 53, "an empty slot")
check.eq(w.Playing, -1, "nothing plays after a refusal")
check.eq(sounds.log(), "", "nothing logged")

-- A queue: the second sound starts when the first ends (the player's timer starts it on time).
w:Play(0)
w:Play(1)
check.eq(w.Playing, 0, "the first plays")
check.eq(sounds.log(), "play 0", "only the first started")
app.advance(199)
check.eq(sounds.log(), "play 0", "still the first")
app.advance(1)
check.eq(sounds.log(), "play 0,play 1", "the second started when the first ended")
check.eq(w.Playing, 1, "the second plays")
app.advance(100)
check.eq(w.Playing, -1, "idle at the end")

-- WaveStop cuts the sound and forgets the queue; stopping while idle logs nothing.
sounds.clear()
w:Play(0)
w:Play(1)
w:WaveStop()
check.eq(w.Playing, -1, "stopped")
app.advance(500)
w:WaveStop()
check.eq(sounds.log(), "play 0,stop 0", "cut, and the queued sound never started")

-- Saving writes the slots that are set; loading gives them back and leaves the rest empty.
local path = check.scratch("sounds.frm")
f:save(path)
local saved = assert(io.open(path)):read("a")
check.eq(select(2, saved:gsub("WaveFile", "")), 5, "five slots written")
local g = app.load(path)
local v = g:find("Wave")
check.eq(v:get("WaveFile", 0), long, "slot 0 back")
check.eq(v:get("WaveFile", 255), short, "slot 255 back")
check.eq(v:get("WaveFile", 7), "", "an unset slot empty")
g:close()

f.designMode = true
app.pump()
check.eq(f:pixel(24, 24), 0xFFFFFF, "shown at design time")
f:close()
